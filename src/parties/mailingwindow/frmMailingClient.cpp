/*
 * Gathers the criteria of a customer mailing and starts its printing. Charge refuses to open
 * without a default layout or without customers, and creates the Mailing object on which the later
 * steps rely. Entering a field records its text in former_, and leaving it compares or restores
 * against that text. Validation copies the fields into the Mailing object, looks for a first
 * customer and launches the print, whose questions FROMZUVIMPR passes on to the same object.
 */
#include "parties/mailingwindow/frmMailingClient.h"

#include "company/fields/DecimalFields.h"
#include "company/lifecycle/BasesSociete.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/Periode.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/records/VerifieExistence.h"
#include "core/startup/StartState.h"
#include "core/tables/Tables.h"
#include "core/format/Libelles.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "parties/criteriawindow/CodeListChoice.h"
#include "parties/customers/CustomerTable.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/KeptList.h"
#include "lists/window/frmZUVListe.h"
#include "lists/window/MarkedCodes.h"
#include "parties/journals/SelectionJournal.h"
#include "parties/mailing/Mailing.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "printing/ChercheParamEdition.h"
#include "printing/editionwindow/CriteriaWindow.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"
#include "printing/layoutfield/LayoutField.h"
#include "printing/layouts/LayoutStore.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>

namespace {

const QString kTitre = QStringLiteral("Mailing");
const QString kType = QStringLiteral("MAILCLI");
const QString kTous = QStringLiteral("Tous");
const QString kSelection = QStringLiteral("Sélection");
constexpr int kTravail = 42;
const QString kAmountFormat = QStringLiteral("9.2;B;>0");
const QString kDateFormat = QStringLiteral("D RCH");

void colour(QLabel* label, bool on)
{
    // Dark blue when its group is on, grey when off.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, on ? QColor(0, 0, 128) : QColor(128, 128, 128));
    label->setPalette(p);
}

} // namespace

frmMailingClient::frmMailingClient(QWidget* parent)
    : printing::EditionWindowFrame(QStringLiteral("frmMailingClient"), kTitre, parent)
{
    setKeys({Qt::KeyboardModifierMask, true});
    build();
}

// Defined where Mailing.h is included, since destroying the object held by mailing_ needs its full
// type.
frmMailingClient::~frmMailingClient() = default;

// The index is also the position in Saisie and Label, so one constant such as kClient reaches both
// the field and its label.
void frmMailingClient::addField(int index, const QString& caption, int type, const QString& format)
{
    Saisie[size_t(index)] = addCriterion({index, caption, type, format, 200}, &Label[size_t(index)]);
}

void frmMailingClient::criterionSearched(int index)
{
    guard(" (SGF)", [&] { search(Saisie[size_t(index)]); });
}

// Builds a field of the documents box. The name given matters: fieldEntered and criterionLeft
// recognise the estimate fields by the prefix "SaisDev". The event filter is what brings the
// arrival of the focus to fieldEntered.
ctl::StdSais* frmMailingClient::criterion(QWidget* parent, const QString& name, int type, const QString& format)
{
    auto* field = new ctl::StdSais(parent);
    field->setObjectName(name);
    if (type == entry::TypeDate) {
        field->setEntryFormat(format);
    } else {
        field->setTypeChamp(type);
        field->setFormat(format);
    }
    connect(field, &ctl::StdSais::lostFocus, this, [this, field] { criterionLeft(field); });
    connect(field, &ctl::StdSais::searchRequested, this, [this, field] { guard(" (SDGF)", [&] { search(field); }); });
    field->installEventFilter(this);
    return field;
}

// The two arrays are shifted by one. SaisDev holds the state at 0, the dates at 1 and 2 and the
// amounts at 3 and 4; SaisFac has no state, so its dates are at 0 and 1 and its amounts at 2 and
// 3. criteres, search and Bouton_Click rely on these positions.
QGroupBox* frmMailingClient::buildDocuments()
{
    auto* frame = new QGroupBox(QStringLiteral("Documents émis"), this);
    frame->setObjectName(QStringLiteral("Cadre"));
    auto* grid = new QGridLayout(frame);
    auto label = [frame](const QString& text, const QString& name) {
        auto* l = new QLabel(text, frame);
        l->setObjectName(name);
        return l;
    };
    QString etats = companyParameters().ListeChoixEtatsDevis;
    if (etats.isEmpty())
        etats = QStringLiteral("#F");
    Coche[0] = new ctl::StdCoche(QStringLiteral("&Devis"), frame);
    // "T" is put before the company's own states; RequeteDocuments makes no condition of it, as it
    // is not a digit.
    SaisDev[0] = criterion(frame, QStringLiteral("SaisDev0"), entry::TypeChoice, QStringLiteral("&T - Tous;") + etats);
    for (int i : {1, 2})
        SaisDev[size_t(i)] = criterion(frame, QStringLiteral("SaisDev%1").arg(i), entry::TypeDate, kDateFormat);
    for (int i : {3, 4})
        SaisDev[size_t(i)] = criterion(frame, QStringLiteral("SaisDev%1").arg(i), entry::TypeNumber, kAmountFormat);
    // These are narrow strings with accents, hence fromUtf8 below: read as Latin-1, the two UTF-8
    // bytes of "é" would show as two characters.
    const char* const devis[] = {"Etat:", "Période:", "du", "au", "Montant HT:", "de", "à"};
    for (int i = 0; i < 7; ++i)
        TxtDev[size_t(i)] = label(QString::fromUtf8(devis[i]), QStringLiteral("TxtDev%1").arg(i));
    Coche[1] = new ctl::StdCoche(QStringLiteral("&Facture"), frame);
    for (int i : {0, 1})
        SaisFac[size_t(i)] = criterion(frame, QStringLiteral("SaisFac%1").arg(i), entry::TypeDate, kDateFormat);
    for (int i : {2, 3})
        SaisFac[size_t(i)] = criterion(frame, QStringLiteral("SaisFac%1").arg(i), entry::TypeNumber, kAmountFormat);
    const char* const factures[] = {"Période:", "du", "au", "Montant HT:", "de", "à"};
    for (int i = 0; i < 6; ++i)
        TxtFac[size_t(i)] = label(QString::fromUtf8(factures[i]), QStringLiteral("TxtFac%1").arg(i));

    grid->addWidget(Coche[0], 0, 0);
    grid->addWidget(TxtDev[0], 0, 1);
    grid->addWidget(SaisDev[0], 0, 3, 1, 3);
    // A period then an amount range, under their box.
    auto ranges = [grid](int row, std::array<QLabel*, 6> l, std::array<ctl::StdSais*, 4> f) {
        grid->addWidget(l[0], row, 1);
        grid->addWidget(l[1], row, 2);
        grid->addWidget(f[0], row, 3);
        grid->addWidget(l[2], row, 4);
        grid->addWidget(f[1], row, 5);
        grid->addWidget(l[3], row + 1, 1);
        grid->addWidget(l[4], row + 1, 2);
        grid->addWidget(f[2], row + 1, 3);
        grid->addWidget(l[5], row + 1, 4);
        grid->addWidget(f[3], row + 1, 5);
    };
    // Row 0 has the box and the state, so the ranges fill rows 1 and 2, and the fields start at
    // SaisDev[1] to step over the state.
    ranges(1, {TxtDev[1], TxtDev[2], TxtDev[3], TxtDev[4], TxtDev[5], TxtDev[6]},
           {SaisDev[1], SaisDev[2], SaisDev[3], SaisDev[4]});
    // Without a state line, the invoice box shares row 3 with its period, and the amounts go to
    // row 4.
    grid->addWidget(Coche[1], 3, 0);
    ranges(3, {TxtFac[0], TxtFac[1], TxtFac[2], TxtFac[3], TxtFac[4], TxtFac[5]},
           {SaisFac[0], SaisFac[1], SaisFac[2], SaisFac[3]});
    // The empty last column takes the spare width, which keeps the fields together on the left.
    grid->setColumnStretch(6, 1);
    for (int i : {0, 1}) {
        Coche[size_t(i)]->setObjectName(QStringLiteral("Coche%1").arg(i));
        // clicked comes from a user's click and not from setChecked, so Charge calls Coche_Click
        // itself for the starting state.
        connect(Coche[size_t(i)], &QCheckBox::clicked, this, [this, i] { Coche_Click(i); });
    }
    return frame;
}

void frmMailingClient::build()
{
    criteriaGrid();
    addField(kClient, QStringLiteral("Client:"), entry::TypeText, QStringLiteral("8;M;R;S"));
    addField(kCodesPostaux, QStringLiteral("Code postaux:"), entry::TypeText, QStringLiteral("50"));
    addField(kParametrage, QStringLiteral("Paramétrage:"), entry::TypeNumber, QStringLiteral("2.0;B;G>0;R"));
    addField(kLettre, QStringLiteral("Lettre:"), entry::TypeText, QStringLiteral("8"));
    addField(kSortie, QStringLiteral("Sortie:"), entry::TypeChoice,
             QStringLiteral("&Ecran;&Imprimante Soignée;Imprimante &Rapide;Archi&ves;#F"));
    Label[kCodesPostaux]->hide();
    Label[kSortie]->hide();
    // Not used: kept out of sight.
    Saisie[kLettre]->setEnabled(false);
    Saisie[kLettre]->hide();
    // A label of this name has to exist by now, as the pointer found is used at once.
    findChild<QLabel*>(QStringLiteral("Texte3"))->hide();
    Label[kLettre]->hide();
    frameLayout()->addWidget(buildDocuments());

    // The summary label stands over the blank customer field.
    TxtTous = new QLabel(kTous, this);
    TxtTous->setObjectName(QStringLiteral("TxtTous"));
    // A label is transparent by default; filled, it hides the field it stands over.
    TxtTous->setAutoFillBackground(true);
    // Lets eventFilter see the mouse come over the label and give the focus to the field beneath.
    TxtTous->installEventFilter(this);
    TxtTous->hide();

    // Button 0 quits and button 1 validates; the leave handlers test Bouton[0], and fieldLeft
    // calls Bouton_Click(1).
    addButtonBar({"&Quitter;Ech", "&Valider;F2"}, Bouton.data(), [this](int n) { Bouton_Click(n); });
}

frmMailingClient* frmMailingClient::Ouvre(QWidget* parent)
{
    auto* form = new frmMailingClient(parent);
    // Charge is an argument here, so it has finished before openedOver receives the form and the
    // result.
    return openedOver(parent, form, form->Charge());
}

bool frmMailingClient::Charge()
{
    // The answer is kept for release, which must act only when the job was obtained.
    registered_ = AjouteTravail(kTravail);
    if (!registered_)
        return false;
    const auto editions = baseEditions();
    // 0 stands for no default layout, and also for an editions database that could not be had;
    // both end in the same warning and refusal.
    const int numero = editions ? printing::LitParamDefaut(editions.get(), kType) : 0;
    if (numero == 0) {
        printing::AvertitAucunParametrage(windowTitle());
        return false;
    }
    const bool opened = load(" (FL)", [&] {
        Saisie[kParametrage]->SetText(QString::number(numero));
        ChercheParamEdition(kType, numero, Label[kParametrage]);
        // The choice field is set by the first letter of the engine's current destination.
        Saisie[kSortie]->SetText(startup::printEngine().destination.left(1));
        mailing_ = std::make_unique<mailing::Mailing>(*companyDatabase());
        if (mailing_->noCustomers()) {
            AfficheMessage(QStringLiteral("!#Edition impossible : la liste des clients est vide."), windowTitle());
            return false;
        }
        // A reprint goes through the whole of LanceMailing again, so it reads the fields as they
        // stand at that moment, with the output it was given.
        mailing_->reimprime = [this](QChar sortie) { LanceMailing(sortie); };
        SaisDev[0]->SetText(QStringLiteral("T"));
        // Brings the fields and labels of both groups into line with their boxes before the window
        // is used.
        for (int i : {0, 1})
            Coche_Click(i);
        AppliqueFormatsDecimales(this);
        CentreFeuille(this);
        return true;
    });
    if (opened)
        placeSummary(true);
    return opened;
}

void frmMailingClient::Coche_Click(int index)
{
    // A call made while another is still running returns at once.
    if (cocheEnCours_)
        return;
    cocheEnCours_ = true;
    const bool on = Coche[size_t(index)]->isChecked();
    // Disabling a group keeps what was typed. criteres still copies those entries, and
    // ClientAccepte skips them because the box is not ticked.
    if (index == 0) {
        for (ctl::StdSais* f : SaisDev)
            f->setEnabled(on);
        for (QLabel* l : TxtDev)
            colour(l, on);
    } else {
        for (ctl::StdSais* f : SaisFac)
            f->setEnabled(on);
        for (QLabel* l : TxtFac)
            colour(l, on);
    }
    cocheEnCours_ = false;
}

// Field and label together say whom the mailing goes to. A code in the field means one customer; a
// blank field with text in Label[kClient] means the marked selection; both blank means everyone.
// The summary puts the last two into words, and LanceMailing applies the same test.
void frmMailingClient::placeSummary(bool shown)
{
    if (!shown) {
        TxtTous->hide();
        return;
    }
    TxtTous->setText(Label[kClient]->text().isEmpty() ? kTous : kSelection);
    TxtTous->setGeometry(Saisie[kClient]->geometry());
    // Field and summary overlap, so the label must be brought to the front to be seen.
    TxtTous->raise();
    TxtTous->show();
}

void frmMailingClient::fieldEntered(QWidget* field)
{
    // Coming back to the same field keeps former_. If "A" was changed to "B" before the user went
    // to another window, former_ is still "A" on return, and leaving the field still has "B"
    // checked.
    if (field == focused_)
        return;
    // The document fields are children of the group box, the others of the window itself; this
    // picks the suffix given to guard.
    const bool criteria = field->parentWidget() != this;
    guard(criteria ? (field->objectName().startsWith(QLatin1String("SaisDev")) ? " (SDGF)" : " (SFGF)") : " (SGF)", [&] {
        focused_ = field;
        if (auto* s = qobject_cast<ctl::StdSais*>(field))
            former_ = s->Text();
        // Stays blank for a field without a hint, so the hint of the field just left is replaced
        // too.
        QString etat;
        if (field == Saisie[kClient])
            etat = QStringLiteral("F4 : Sélection des clients");
        else if (field == Saisie[kCodesPostaux])
            etat = QStringLiteral("Saisir la liste des codes postaux séparés par des virgules");
        else if (field == Saisie[kParametrage])
            etat = QStringLiteral("F4 : Liste des paramétrages");
        else if (auto* s = qobject_cast<ctl::StdSais*>(field); s && s->TypeChamp() == entry::TypeDate)
            etat = QStringLiteral("F4 : Calendrier");
        AfficheEtat(etat);
        // The summary would cover what is being typed.
        if (field == Saisie[kClient])
            placeSummary(false);
    });
}

// Puts a customer code in the field and has it verified. The mode is read back from the context
// after the check: 0 brings the former code back and makes the result false, whatever
// VerifieExistence returned.
bool frmMailingClient::existence(const QVariant& code, qint16 mode)
{
    ctl::StdSais* field = Saisie[kClient];
    // Saved before former_ is overwritten, as it is needed to restore the field.
    const QString precedent = former_;
    field->SetText(code.toString());
    former_ = code.toString();
    // The check works on the recordset that the mailing walks. Its position may change, but
    // LanceMailing starts from the first customer again.
    ContexteExistence c = records::existenceContext(records::kCustomerTable, mailing_->clients(),
                                                    {.mode = mode,
                                                     .form = this,
                                                     .codeField = field,
                                                     .label = Label[kClient],
                                                     .code = code,
                                                     .previous = precedent,
                                                     .withRecordForm = false});
    const bool ok = VerifieExistence(c, false, false);
    if (c.mode == 0) {
        field->SetText(precedent);
        former_ = precedent;
    }
    return ok && c.mode != 0;
}

void frmMailingClient::fieldLeft(int index)
{
    // Nothing is checked on the way to the Quit button, so a wrong entry does not hold the user
    // back. When another window is active the check waits, and event gives the focus back later.
    if (closing() || !loaded() || !isActiveWindow() || focusWidget() == Bouton[0])
        return;
    guard(" (SLF)", [&] {
        ctl::StdSais* field = Saisie[size_t(index)];
        if (printing::refuseEntry(field, former_))
            return;
        const QString texte = field->Text().trimmed();
        if (index == kClient) {
            if (texte.isEmpty()) {
                // The label is cleared only if a code was erased, since it then described that
                // customer. If the field was already blank, the label may be the sign of a marked
                // selection and has to stay.
                if (!former_.isEmpty())
                    Label[kClient]->clear();
                placeSummary(true);
                return;
            }
            // An unchanged code is not looked up again; a refused one takes the focus back to the
            // field.
            if (field->Text() != former_ && !existence(texte, kExistenceMessage))
                DonneFocus(field);
            return;
        }
        if (index == kParametrage) {
            if (texte != former_.trimmed())
                printing::ValideParametrage(kType, field, former_, Label[kParametrage]);
            return;
        }
        // Leaving the output field with Enter (key 13) does the same as pressing Valider.
        if (index == kSortie && KeyLostFocus() == 13)
            Bouton_Click(1);
    });
}

// A document field is checked on its own here. Whether the two dates of a period agree is left to
// VerifiePeriode at validation, as the other date may not be typed yet.
void frmMailingClient::criterionLeft(ctl::StdSais* field)
{
    if (closing() || !loaded() || !isActiveWindow() || focusWidget() == Bouton[0])
        return;
    const bool devis = field->objectName().startsWith(QLatin1String("SaisDev"));
    guard(devis ? " (SDLF)" : " (SFLF)", [&] {
        printing::refuseEntry(field, former_);
    });
}

void frmMailingClient::search(QWidget* field)
{
    if (field == Saisie[kClient]) {
        // A list kept from an earlier choice is shown again instead of a new one, so its marks are
        // still there.
        if (selection_) {
            OuvreFeuille(this, selection_);
        } else {
            lists::ListOptions options;
            options.titre = QStringLiteral("Sélection des clients");
            options.simple = false;
            // The choice comes back later through FromZUVListe, under the type "CLIENT".
            lists::OuvreListe(this, QStringLiteral("CLIENT"), this, QStringLiteral("Selection"), options);
        }
    } else if (field == Saisie[kParametrage]) {
        printing::ChoisitParametrage(kType, Saisie[kParametrage], Label[kParametrage]);
    } else if (field == SaisDev[1] || field == SaisFac[0]) {
        // From a start date the calendar also receives the end field, so it has both dates of the
        // period; from an end date it receives that field alone.
        auto* fin = field == SaisDev[1] ? SaisDev[2] : SaisFac[1];
        frmCalendrier::PopupCalendrier(this, static_cast<ctl::StdSais*>(field), fin);
    } else if (field == SaisDev[2] || field == SaisFac[1]) {
        frmCalendrier::PopupCalendrier(this, static_cast<ctl::StdSais*>(field));
    }
}

void frmMailingClient::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe || indexBouton < 0 || TypeListe != QLatin1String("CLIENT"))
        return;
    guard(" (ZL)", [&] {
        ctl::StdSais* field = Saisie[kClient];
        if (indexBouton == 0) {
            // Closing the selection goes back to all customers.
            field->SetText(QString());
            // former_ belongs to the field that has the focus. Clearing it while another field is
            // being edited would lose that field's starting text.
            if (focused_ == field)
                former_.clear();
            Label[kClient]->clear();
            // Lifts the hold that kept the list loaded, and forgets the pointer so that the next
            // search opens a new list.
            FListe->setNoUnload(false);
            selection_ = nullptr;
            // With the focus in the field the summary stays hidden, or it would cover the entry.
            placeSummary(!field->hasFocus());
            return;
        }
        // Past this point the button is 1, and an empty list leaves the former choice as it was.
        if (indexBouton != 1 || FListe->NbrTotal() == 0)
            return;
        const QVariant id = criteria::chosenCode(FListe, field, Label[kClient], focused_ == field, former_);
        // An answer that is not null is a single customer, verified in the quiet mode.
        if (!id.isNull())
            existence(id, kExistenceQuiet);
        // The list is hidden and not closed, because LanceMailing reads the marked codes from it
        // and search can show it again.
        criteria::keepHidden(FListe);
        selection_ = FListe;
        if (field->Text().trimmed().isEmpty())
            placeSummary(true);
    });
}

// Amounts are passed as typed and a blank one sets no limit. The invoice state is left empty, so
// RequeteDocuments adds no condition on it.
mailing::CriteresMailing frmMailingClient::criteres() const
{
    mailing::CriteresMailing c;
    c.codesPostaux = Saisie[kCodesPostaux]->Text();
    c.devis.coche = Coche[0]->isChecked();
    c.devis.etat = SaisDev[0]->Text();
    c.devis.debut = SaisDev[1]->dateVariant();
    c.devis.fin = SaisDev[2]->dateVariant();
    c.devis.minimum = SaisDev[3]->Text();
    c.devis.maximum = SaisDev[4]->Text();
    c.factures.coche = Coche[1]->isChecked();
    c.factures.debut = SaisFac[0]->dateVariant();
    c.factures.fin = SaisFac[1]->dateVariant();
    c.factures.minimum = SaisFac[2]->Text();
    c.factures.maximum = SaisFac[3]->Text();
    return c;
}

QVariant frmMailingClient::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    // 0 remains the answer when there is no Mailing object, or when the guarded call ends before
    // giving one.
    QVariant answer = 0;
    guard(" (I)", [&] { answer = mailing_ ? mailing_->FROMZUVIMPR(Msg, ARG) : QVariant(0); });
    return answer;
}

// Serves both the Valider button, which names no output, and a reprint, which passes one.
void frmMailingClient::LanceMailing(QChar sortie)
{
    guard(" (I)", [&] {
        if (focused_ && focused_->isEnabled() && focused_->isVisible())
            focused_->setFocus();
        // Lives until the end of the lambda, so it is also released by the early return below.
        const printing::EditionBusy busy;
        mailing_->code = Saisie[kClient]->Text().trimmed();
        // A typed code wins over the marks. The marks are read when the field is blank and its
        // label is filled; otherwise the empty list lets the walk take all customers.
        mailing_->selection = mailing_->code.isEmpty() && !Label[kClient]->text().isEmpty() ? lists::markedCodes(selection_)
                                                                                            : QStringList();
        mailing_->criteres = criteres();
        QString premier;
        // A trial search, so that criteria nobody meets give a message and not an empty print. The
        // engine's first request starts the walk over, and this customer still gets a letter.
        if (!mailing_->ChercheClient(mailing::Mailing::kPremier, premier)) {
            AfficheMessage(QStringLiteral("!#Aucun client ne correspond aux critères spécifiés."), windowTitle());
            return;
        }
        AfficheEtat(QStringLiteral("Impression en cours ..."));
        printing::DescriptionEdition edition;
        edition.TypeEdition = kType;
        edition.NumParam = Saisie[kParametrage]->Text().toInt();
        edition.Sortie = outputOf(Saisie[kSortie], sortie);
        // Names this window as the form of the edition; the engine's questions are answered in
        // FROMZUVIMPR.
        edition.Feuille = this;
        edition.Exemplaires = 1;
        edition.Titre = QStringLiteral("Mailing clients");
        printing::LanceEdition(edition);
    });
}

void frmMailingClient::Bouton_Click(int Index)
{
    // A click that arrives while another window is in front is ignored.
    if (!isActiveWindow())
        return;
    const auto valide = [this] {
        // Both periods are verified at each validation, before the criteria are read.
        VerifiePeriode(SaisDev[1], SaisDev[2]);
        VerifiePeriode(SaisFac[0], SaisFac[1]);
        LanceMailing();
    };
    guard(" (BC)", [&] { ctl::pressButton(this, Index, {valide}); });
}

bool frmMailingClient::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && loaded()) {
        AfficheEtat(QString());
        windowhooks::busyPointer(false);
        GestFleches(-1);
        // The field gets FocusIn again, but fieldEntered recognises it and keeps former_.
        if (focused_)
            focused_->setFocus();
    }
    return QWidget::event(e);
}

bool frmMailingClient::eventFilter(QObject* watched, QEvent* e)
{
    // Moving the mouse over the summary is enough to reach the field: the focus it receives makes
    // fieldEntered hide the label.
    if (e->type() == QEvent::Enter && watched == TxtTous && TxtTous->isVisible() && Saisie[kClient]->isEnabled())
        DonneFocus(Saisie[kClient]);
    if (e->type() == QEvent::FocusIn && watched != TxtTous)
        if (auto* w = qobject_cast<QWidget*>(watched))
            fieldEntered(w);
    // Delete in a blank customer field drops the marked selection: with the label empty,
    // LanceMailing writes to everyone.
    if (e->type() == QEvent::KeyPress && watched == Saisie[kClient]
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete && Saisie[kClient]->Text().trimmed().isEmpty())
        Label[kClient]->clear();
    // The summary is placed by hand over the field, so it has to follow when the layout moves or
    // resizes it.
    if ((e->type() == QEvent::Resize || e->type() == QEvent::Move) && watched == Saisie[kClient])
        TxtTous->setGeometry(Saisie[kClient]->geometry());
    // The cases above watch without consuming, so the field still receives its event.
    return QWidget::eventFilter(watched, e);
}

void frmMailingClient::searchFocused(QWidget* focus, bool)
{
    // Fields whose entry format allows no search are left out, as are widgets of another kind.
    if (auto* field = qobject_cast<ctl::StdSais*>(focus); field && field->entryFormat().search)
        guard(" (SGF)", [&] { search(field); });
}

void frmMailingClient::release()
{
    // The list was kept hidden, so it has to be closed along with the window.
    lists::closeKeptList(selection_);
    // Closes the customers table through the destructor; FROMZUVIMPR answers 0 from then on.
    mailing_.reset();
    focused_ = nullptr;
    former_.clear();
    // Skipped when AjouteTravail refused the job, and the flag is then lowered so that a second
    // call does not repeat it.
    if (registered_)
        TravailExclusifEnCours(kTravail);
    registered_ = false;
}
