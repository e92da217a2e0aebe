/*
 * Runs the form that creates or modifies a follow-up. charge opens the tables, fill loads the
 * record and decides between the two modes, and each field is then checked as it is left, against
 * the text it held on entry. The support type decides which fields are open: an estimate or
 * invoice brings its own customer, while a follow-up without document asks for one. valide repeats
 * the check of the field still being edited, tests the required fields, builds or saves the
 * follow-up, tells the caller and closes. A refusal at any of these steps leaves the form open.
 */
#include "jobs/followupwindow/frmSuivi.h"

#include "jobs/followup/FollowupEntry.h"
#include "jobs/followup/GenereSuivi.h"
#include "jobs/followupwindow/SuiviCaller.h"

#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/ButtonBar.h"
#include "core/forms/FieldRows.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/positions/PositionFiche.h"
#include "core/records/VerifieExistence.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/Tables.h"
#include "documents/engine/DocumentCodeTables.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "parties/customers/CustomerTable.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/entry/EntryFormat.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kTitre = QStringLiteral("Suivi");
const QColor kEnabledCaption(0, 0, 128);
const QColor kDisabledCaption(128, 128, 128);

void setCaptionColour(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// Blanks at the start are kept, unlike with trimmed(): the support list is passed on with its
// beginning as stored.
QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

// The caller is disabled while the form is open: the form is no child of
// it, or it would be disabled too.
frmSuivi::frmSuivi(QWidget* caller) : ToolWindow(QStringLiteral("frmSuivi"), kTitre, nullptr), over_(caller)
{
    setErrorCaption(kTitre);
    build();
}

frmSuivi::~frmSuivi() = default;

void frmSuivi::build()
{
    struct Field {
        const char* caption;
        const char* format; // a long format, or the captions of a choice
        bool choice;
    };
    // The position in this table is the field index used by Saisie, Texte, onEntry_ and every
    // switch or test on an index, so a row cannot be moved or inserted alone.
    const Field fields[] = {
        {"Référence:", "A8 Car=M Sel=-1", false},
        {"Type Support:", "&Devis;&Facture;&Aucun;#F", true},
        {"Client:", "A8 Car=M RCH Sel=-1", false},
        {"Support:", "A8 Car=M RCH Sel=-1", false},
        {"Libellé:", "A50 Sel=-1", false},
        {"Traitement:", " &Ajout; &Mise à jour; &Remplacer tout; &Supprimer #F", true},
    };
    auto* grid = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto* field = new ctl::StdSais(this);
        field->setObjectName(QStringLiteral("Saisie%1").arg(i));
        if (fields[i].choice) {
            field->setTypeChamp(entry::TypeChoice);
            field->setFormat(QString::fromUtf8(fields[i].format));
        } else {
            field->setEntryFormat(QString::fromUtf8(fields[i].format));
        }
        Saisie[size_t(i)] = field;
        Texte[size_t(i)] = forms::fieldCaption(this, QString::fromUtf8(fields[i].caption), i, field);
        connect(field, &ctl::StdSais::gotFocus, this, [this, i] { fieldEntered(i); });
        connect(field, &ctl::StdSais::lostFocus, this, [this, i] { fieldLeft(i); });
        connect(field, &ctl::StdSais::searchRequested, this, [this, i] { search(i); });
    }
    // Label[0] stays null, because the labels are numbered from 1; they sit beside fields 1 to 3.
    for (int i = 1; i <= 3; ++i) {
        Label[size_t(i)] = new QLabel(this);
        Label[size_t(i)]->setObjectName(QStringLiteral("Label%1").arg(i));
        Label[size_t(i)]->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16);
    }
    for (int i = 0; i < 6; ++i) {
        if (i >= 1 && i <= 3)
            forms::addFieldRow(grid, i, Texte[size_t(i)], {Saisie[size_t(i)], Label[size_t(i)]});
        else
            forms::addFieldRow(grid, i, Texte[size_t(i)], {Saisie[size_t(i)]});
    }
    Saisie[4]->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);
    // QLineEdit emits textChanged for typed and programmed changes alike, so the dependent fields
    // follow the type whichever way it is set.
    connect(Saisie[1], &QLineEdit::textChanged, this, [this] { showType(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    forms::addButtonBar(this, layout, {"&Quitter;Ech", "&Valider;F2"}, Bouton.data(),
                        [this](int n) { Bouton_Click(n); });
    // Tab goes through the fields in index order, then reaches the validate button before the quit
    // button.
    for (int i = 0; i < 5; ++i)
        setTabOrder(Saisie[size_t(i)], Saisie[size_t(i + 1)]);
    setTabOrder(Saisie[5], Bouton[1]);
    setTabOrder(Bouton[1], Bouton[0]);
}

bool frmSuivi::charge()
{
    // Set as the last step, so a missing database or an opening cut short leaves the form marked
    // as not loaded. The leave checks, list answers, validation and saving of the window position
    // all depend on that mark.
    bool opened = false;
    guard(" (FL)", [&] {
        LitPositionFiche(this);
        const auto db = companyDatabase();
        if (!db)
            return;
        suivi_ = openTableOnIndex(db.get(), QStringLiteral("Suivi"), QStringLiteral("Code"));
        suivi_->SetLockEdits(false);
        client_ = records::kCustomerTable.open(db.get());
        client_->SetLockEdits(false);
        // Both fields start on A, which means no document for the support type and adding for the
        // treatment.
        Saisie[1]->SetText(QStringLiteral("A"));
        Saisie[5]->SetText(QStringLiteral("A"));
        opened = true;
    });
    setLoaded(opened);
    return opened;
}

bool frmSuivi::CodeAGerer(int Op, const QString& Code, SuiviCaller* F)
{
    const QString code = Code.trimmed().toUpper();
    // The blank test comes first, so no table is opened for a code that cannot be used.
    if (code.isEmpty() || !charge()) {
        close();
        return false;
    }
    caller_ = F;
    callerObject_ = dynamic_cast<QObject*>(F);
    // Remembers that the caller was a QObject at all. The QPointer is null both for a caller that
    // is none and for one destroyed since, and valide must still call the first but not the
    // second.
    callerIsObject_ = callerObject_;
    bool filled = false;
    guard(" (CAG)", [&] {
        setWindowTitle(kTitre + (Op == 0 ? QStringLiteral(" [Créer]") : QStringLiteral(" [Modifier]")));
        fill(Op, code);
        filled = true;
    });
    if (!filled)
        return false;
    return openOver(over_, true, Saisie[size_t(modif_ ? 4 : 1)]);
}

void frmSuivi::fill(int op, const QString& code)
{
    // The choice without document is withdrawn when an existing follow-up is modified.
    if (op == 1)
        Saisie[1]->setFormat(QStringLiteral("&Devis;&Facture;#F"));
    Saisie[0]->SetText(code);
    // The record found, not op, decides whether the form modifies; op sets the title and the type
    // choices.
    modif_ = ChercheCle(suivi_.get(), QStringLiteral("="), {code});
    if (modif_) {
        storedType_ = LitValeurChamp(suivi_.get(), QStringLiteral("TypeSupport")).toString().trimmed();
        const QString client = LitValeurChamp(suivi_.get(), QStringLiteral("CodeClient")).toString().trimmed();
        // A follow-up stored as A is shown as D, while storedType_ keeps A. The two then differ,
        // so the support list stays hidden, and typeChangeConfirmed asks nothing because only a
        // stored D or F needs an agreement.
        Saisie[1]->SetText(storedType_ == QLatin1String("A") ? QStringLiteral("D") : storedType_);
        Saisie[2]->SetText(client);
        if (!client.isEmpty() && ChercheCle(client_.get(), QStringLiteral("="), {client}))
            customerName_ = LitValeurChamp(client_.get(), QStringLiteral("Nom")).toString().trimmed();
        Label[2]->setText(customerName_);
        Saisie[4]->SetText(LitValeurChamp(suivi_.get(), QStringLiteral("Libelle")).toString().trimmed());
        // Kept as well as shown: treatmentChecked compares a chosen document with this list.
        supports_ = withoutTrailingBlanks(LitValeurChamp(suivi_.get(), QStringLiteral("Support")).toString());
        Label[1]->setText(followup::supportListText(supports_));
    } else {
        storedType_.clear();
        supports_.clear();
    }
    showType();
    // The loaded texts become the reference, so a field nobody touches counts as unchanged.
    for (int i = 0; i < 6; ++i)
        onEntry_[size_t(i)] = Saisie[size_t(i)]->Text();
}

QString frmSuivi::type() const
{
    return Saisie[1]->Text();
}

void frmSuivi::showType()
{
    const QString t = type();
    // The listed supports belong to the stored type, so they disappear as soon as another type is
    // chosen and come back with the stored one.
    Label[1]->setVisible(modif_ && t == storedType_);
    const bool document = t == QLatin1String("D") || t == QLatin1String("F");
    Texte[3]->setText(t == QLatin1String("D")   ? QStringLiteral("Code Devis:")
                      : t == QLatin1String("F") ? QStringLiteral("Code Facture:")
                                                : QStringLiteral("Support:"));
    // The support document with its treatment and the customer exclude each other: D or F opens
    // fields 3 and 5 and closes field 2, any other type does the reverse.
    for (int i : {3, 5}) {
        Saisie[size_t(i)]->setEnabled(document);
        setCaptionColour(Texte[size_t(i)], document ? kEnabledCaption : kDisabledCaption);
    }
    Saisie[2]->setEnabled(!document);
    setCaptionColour(Texte[2], document ? kDisabledCaption : kEnabledCaption);
}

void frmSuivi::fieldEntered(int index)
{
    // Taken on each entry: leaveChecks compares with this text to see a change, and restore puts
    // it back after a refusal.
    onEntry_[size_t(index)] = Saisie[size_t(index)]->Text();
    guard(" (SGF)", [&] {
        QString etat;
        if (index == 0)
            etat = QStringLiteral("F11 : Premier code libre");
        else if (index == 2)
            etat = QStringLiteral("F4 : Liste des clients");
        else if (index == 3)
            etat = type() == QLatin1String("F") ? QStringLiteral("F4 : Liste des factures")
                                                : QStringLiteral("F4 : Liste des devis");
        else if (index == 5)
            etat = QStringLiteral("F4 : Liste des traitements");
        AfficheEtat(etat);
    });
}

void frmSuivi::fieldLeft(int index)
{
    // No check runs while the form closes, when another window has taken the focus or when the
    // user is on the quit button. Otherwise a half-typed entry would raise a message on the way
    // out.
    if (closing() || !loaded() || !isActiveWindow() || QApplication::focusWidget() == Bouton[0])
        return;
    guard(" (SLF)", [&] {
        ctl::StdSais* field = Saisie[size_t(index)];
        // A text that breaks the field's format is put back at once and never reaches the checks
        // on its meaning.
        if (ErreurSaisie()) {
            AfficheErreurSaisie(field);
            field->SetText(onEntry_[size_t(index)]);
            return;
        }
        leaveChecks(index);
    });
}

bool frmSuivi::leaveChecks(int index)
{
    const bool changed = Saisie[size_t(index)]->Text() != onEntry_[size_t(index)];
    // Fields 1 to 3 are checked only when their text changed. The code makes its own comparison,
    // and the treatment is checked each time because its answer also depends on the support
    // document and the type. The label has no check here; required only wants it filled.
    switch (index) {
    case 0:
        return codeLeft();
    case 1:
        if (changed)
            typeChanged();
        return true;
    case 2:
        return !changed || customerChecked();
    case 3:
        return !changed || documentChecked();
    case 5:
        return treatmentChecked();
    default:
        return true;
    }
}

void frmSuivi::restore(int index)
{
    ctl::StdSais* field = Saisie[size_t(index)];
    field->SetText(onEntry_[size_t(index)]);
    // The subject may already be that of the refused document, since documentChecked shows it
    // before the treatment is checked. It is read again for the code put back.
    if (index == 3 && companyDatabase())
        Label[3]->setText(followup::readDocumentHeader(*companyDatabase(), type(), field->Text().trimmed()).sujet);
    DonneFocus(field);
}

bool frmSuivi::codeLeft()
{
    const QString code = Saisie[0]->Text().trimmed();
    Saisie[0]->SetText(code);
    // A proposed code another workstation took meanwhile is not refused:
    // the site takes the next free code when saved.
    if (!modif_ && !codePropose_.isEmpty() && code == codePropose_)
        return true;
    // A blank code may be left here, as required refuses it at validation. The text held on entry
    // passes too, so a follow-up being modified does not clash with its own record.
    if (code.isEmpty() || code == onEntry_[0].trimmed() || !ChercheCle(suivi_.get(), QStringLiteral("="), {code}))
        return true;
    AfficheMessage(QStringLiteral("!#Ce code fait référence à un suivi existant !@@Veuillez en choisir un autre."),
                   windowTitle());
    restore(0);
    return false;
}

void frmSuivi::typeChanged()
{
    if (!modif_) {
        // A label equal to the customer's name was filled in from a document and goes with it,
        // while one typed by hand stays. The comparison must come before customerName_ is cleared.
        if (!customerName_.isEmpty() && Saisie[4]->Text().trimmed() == customerName_)
            Saisie[4]->SetText(QString());
        Saisie[2]->SetText(QString());
        customerName_.clear();
        Label[2]->clear();
    }
    // The support code is dropped in both modes, since an estimate's code means nothing among the
    // invoices. The customer is dropped only for a new follow-up; an existing one keeps its own.
    Saisie[3]->SetText(QString());
    Label[3]->clear();
}

bool frmSuivi::customerChecked()
{
    ContexteExistence c = records::existenceContext(records::kCustomerTable, client_.get(),
                                                    {.form = this,
                                                     .codeField = Saisie[2],
                                                     .label = Label[2],
                                                     .code = Saisie[2]->Text().trimmed(),
                                                     .previous = onEntry_[2],
                                                     .withRecordForm = false});
    const bool found = VerifieExistence(c, false, false);
    // Read back from the label after the check, so the name kept in memory is the one on screen
    // even when the code was refused.
    customerName_ = Label[2]->text().trimmed();
    return found;
}

bool frmSuivi::documentChecked()
{
    const QString code = Saisie[3]->Text().trimmed();
    Saisie[3]->SetText(code);
    if (code.isEmpty()) {
        Label[3]->clear();
        // The customer of a new follow-up came from the document, so it leaves with it.
        if (!modif_) {
            Saisie[2]->SetText(QString());
            customerName_.clear();
            Label[2]->clear();
        }
        return true;
    }
    const bool invoice = type() == QLatin1String("F");
    const auto db = companyDatabase();
    const records::ExistenceTable& table = invoice ? records::kInvoiceTable : records::kEstimateTable;
    auto documents = table.open(db.get());
    ContexteExistence c = records::existenceContext(
        table, documents.get(),
        {.form = this, .codeField = Saisie[3], .code = code, .previous = onEntry_[3], .withRecordForm = false});
    // A field left blank by the existence check counts as a refusal, even if the check itself
    // succeeded.
    if (!VerifieExistence(c, false, false) || Saisie[3]->Text().trimmed().isEmpty())
        return false;
    const followup::DocumentHeader header = followup::readDocumentHeader(*db, type(), code);
    if (modif_) {
        // An existing follow-up keeps its customer, so a document made out to another one is
        // refused. A document that names no customer passes.
        if (!header.client.isEmpty() && header.client != Saisie[2]->Text().trimmed()) {
            AfficheMessage((invoice ? QStringLiteral("!#Cette facture ne concerne pas ce client !@@La facture doit "
                                                     "avoir été établie pour")
                                    : QStringLiteral("!#Ce devis ne concerne pas ce client !@@Le devis doit avoir "
                                                     "été établi pour"))
                               + QStringLiteral("@le client ") + customerName_ + QLatin1Char('.'),
                           QStringLiteral("Contrôle de saisie"));
            restore(3);
            return false;
        }
        Label[3]->setText(header.sujet);
        // The new code may already be among the stored supports, so the chosen treatment is judged
        // again with it.
        return treatmentChecked();
    }
    // Saved before it is overwritten, to tell whether the label was filled in by the form. A label
    // that is blank or equal to this name takes the new customer's name; one such as "Réfection
    // toiture" stays.
    const QString previousName = customerName_;
    Saisie[2]->SetText(header.client);
    customerName_ = header.nom;
    Label[2]->setText(header.nom);
    Label[3]->setText(header.sujet);
    const QString libelle = Saisie[4]->Text().trimmed();
    if (libelle.isEmpty() || libelle == previousName)
        Saisie[4]->SetText(header.nom);
    return true;
}

bool frmSuivi::treatmentChecked()
{
    const QString code = Saisie[3]->Text().trimmed();
    if (code.isEmpty())
        return true;
    const followup::TreatmentCheck check = followup::checkTreatment(supports_, code, Saisie[5]->Text(), type());
    if (check.accepted())
        return true;
    const int answer = AfficheMessage(check.message, QStringLiteral("Information"), check.buttons);
    // When the check offers another treatment, the first button accepts it and the document is
    // kept. Any other answer gives up the document, even if the treatment was the field being
    // left.
    if (!check.switchTo.isEmpty() && answer == 1) {
        Saisie[5]->SetText(check.switchTo);
        return true;
    }
    restore(3);
    return false;
}

void frmSuivi::search(int index)
{
    guard(" (SR)", [&] {
        // A search must not fill a field that the support type has closed.
        if (!Saisie[size_t(index)]->isEnabled())
            return;
        if (index == 2)
            lists::OuvreListe(this, QStringLiteral("CLIENT"), this, QStringLiteral("Recherche"));
        else if (index == 3)
            lists::OuvreListe(this, type() == QLatin1String("F") ? QStringLiteral("FACCLI") : QStringLiteral("DEVIS"),
                              this, QStringLiteral("Recherche"));
    });
}

void frmSuivi::searchFocused(QWidget* focus, bool)
{
    for (int i : {2, 3})
        if (focus == Saisie[size_t(i)])
            search(i);
}

void frmSuivi::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    // Button 0 is the one that brings back a choice; the others leave the form as it was.
    if (!FListe || indexBouton != 0 || !loaded())
        return;
    guard(" (FZL)", [&] {
        if (!FListe->EnregValide())
            return;
        const QString code = FListe->GetID().toString().trimmed();
        if (TypeListe == QLatin1String("CLIENT")) {
            // The choice replaces the text without the field being entered again, so the current
            // text is stored first. A refused choice then returns to it, not to an older one.
            onEntry_[2] = Saisie[2]->Text();
            Saisie[2]->SetText(code);
            customerChecked();
        } else if (TypeListe == QLatin1String("DEVIS") || TypeListe == QLatin1String("FACCLI")) {
            onEntry_[3] = Saisie[3]->Text();
            Saisie[3]->SetText(code);
            documentChecked();
        }
    });
}

void frmSuivi::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F11 && e->modifiers() == Qt::NoModifier && Saisie[0]->hasFocus()) {
        e->accept();
        guard(" (KD)", [&] {
            const QString code = ProchainCode(suivi_.get(), QStringLiteral("Code"), 8).toString();
            if (!code.isEmpty()) {
                Saisie[0]->SetText(code);
                // Kept apart from the field, so that codeLeft and cree can tell a proposal left
                // untouched from a code the user typed over it.
                codePropose_ = code;
            }
        });
        return;
    }
    ToolWindow::keyPressEvent(e);
}

bool frmSuivi::required()
{
    const QString t = type();
    struct Rule {
        bool missing;
        int field;
        const char* zone;
    };
    // Only the first missing field is reported, in this order. The customer is asked for with type
    // A alone, because with D or F the form takes it from the document.
    const Rule rules[] = {
        {Saisie[0]->Text().trimmed().isEmpty(), 0, "Référence"},
        {t == QLatin1String("A") && Saisie[2]->Text().trimmed().isEmpty(), 2, "Client"},
        {t == QLatin1String("D") && Saisie[3]->Text().trimmed().isEmpty(), 3, "Code Devis"},
        {t == QLatin1String("F") && Saisie[3]->Text().trimmed().isEmpty(), 3, "Code Facture"},
        {Saisie[4]->Text().trimmed().isEmpty(), 4, "Libellé"},
    };
    for (const Rule& r : rules)
        if (r.missing) {
            AfficheMessage(QStringLiteral("!#La zone '") + QString::fromUtf8(r.zone)
                               + QStringLiteral("' doit être renseignée."),
                           QStringLiteral("Validation"));
            DonneFocus(Saisie[size_t(r.field)]);
            return false;
        }
    return true;
}

bool frmSuivi::typeChangeConfirmed()
{
    const QString t = type();
    // Only an existing follow-up built from an estimate or invoice has planned figures to replace,
    // so a new one, or one stored as A, passes without a question.
    if (!modif_ || (storedType_ != QLatin1String("D") && storedType_ != QLatin1String("F")) || t == storedType_)
        return true;
    const bool toInvoice = storedType_ == QLatin1String("D");
    const QString text =
        QStringLiteral("?#Vous avez demandé à modifier le type de support de ce@suivi, de ")
        + (toInvoice ? QStringLiteral("devis en facture.") : QStringLiteral("facture en devis."))
        + QStringLiteral("@@Cette modification implique de remplacer les tranches et@consommations prévues pour ")
        + (toInvoice ? QStringLiteral("le ou les devis initiaux") : QStringLiteral("la ou les factures initiales"))
        + QStringLiteral("@par celles ")
        + (toInvoice ? QStringLiteral("de la nouvelle facture.") : QStringLiteral("du nouveau devis."))
        + QStringLiteral("@@Confirmez-vous cette modification ?");
    return AfficheMessage(text, QStringLiteral("Avertissement"), QStringLiteral("&Confirmez;+-&Annuler")) == 1;
}

void frmSuivi::valide()
{
    // A field validated with F2 before being left is checked first.
    for (int i = 0; i < 6; ++i) {
        ctl::StdSais* field = Saisie[size_t(i)];
        // Only the field with the focus can hold an unchecked change; the others were checked as
        // they were left.
        if (!field->hasFocus() || field->Text() == onEntry_[size_t(i)])
            continue;
        if (!field->validateEntry()) {
            AfficheErreurSaisie(field);
            return;
        }
        if (!leaveChecks(i))
            return;
        // The accepted text becomes the reference, so leaving the field later does not check the
        // same change again.
        onEntry_[size_t(i)] = field->Text();
    }
    if (!required() || !typeChangeConfirmed())
        return;
    QString code = Saisie[0]->Text().trimmed().toUpper();
    const QString support = Saisie[3]->Text().trimmed();
    const QString libelle = Saisie[4]->Text().trimmed();
    const QString typeSupport = type();
    if (modif_) {
        GenereSuivi(code, typeSupport, Saisie[2]->Text().trimmed(), support, libelle, Saisie[5]->Text());
        // A failed construction was reported and rolled back: a follow-up that
        // is not there is not handed to the caller, and the form stays.
        if (!ChercheCle(suivi_.get(), QStringLiteral("="), {code}))
            return;
    } else if (!cree(code, typeSupport, support, libelle)) {
        return;
    }
    // A caller that is no QObject cannot be watched and is called as long as it is set; one that
    // is a QObject is called only if it still exists.
    if (caller_ && (!callerIsObject_ || callerObject_)) {
        try {
            caller_->FromSuivi(code, support, libelle, typeSupport);
        } catch (...) {
            // The caller's failure does not undo the follow-up.
        }
    }
    close();
}

// The code is taken as the site is saved: another workstation may have
// saved the same one since it was proposed or checked.
bool frmSuivi::cree(QString& code, const QString& typeSupport, const QString& support, const QString& libelle)
{
    const auto db = companyDatabase();
    if (!db)
        return false;
    // valide has put the code in capitals, so the proposal is brought to the same form before they
    // are compared. True lets the creation take another free code; a typed code must be used as it
    // is.
    const bool codeLibre = !codePropose_.isEmpty() && code == codePropose_.trimmed().toUpper();
    const CreationSuivi creation
        = CreeSuivi(*db, code, codeLibre, typeSupport, Saisie[2]->Text().trimmed(), support, libelle, Saisie[5]->Text());
    if (creation.existant) {
        AfficheMessage(QStringLiteral("!#Ce code fait référence à un suivi existant !@@Veuillez en choisir un autre."),
                       windowTitle());
        DonneFocus(Saisie[0]);
        return false;
    }
    // A blank code means that nothing was created, so the form stays open.
    if (creation.code.isEmpty())
        return false;
    // Returned through the reference, so the caller learns the code really used: if 12 was
    // proposed but the creation gave 13, FromSuivi receives 13.
    code = creation.code;
    Saisie[0]->SetText(code);
    codePropose_.clear();
    return true;
}

void frmSuivi::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        // Quitting works even when the tables could not be opened; validating needs them.
        if (Index == 0)
            close();
        else if (Index == 1 && loaded())
            valide();
    });
}

void frmSuivi::release()
{
    AfficheEtat(QString());
    // A form that never finished loading does not overwrite the stored window position. The
    // recordsets are closed in either case.
    if (loaded())
        EcritPositionFiche(this);
    FermeRecordset(suivi_);
    FermeRecordset(client_);
}
