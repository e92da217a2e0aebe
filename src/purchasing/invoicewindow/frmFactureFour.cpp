/*
 * Shows one supplier invoice in a window and passes what the user enters to the engine `facture_`,
 * which holds the data. CodeAGerer checks the access right, builds the window and opens it; load
 * then has the engine read an invoice and redraws the header and the grid from it. A changed field
 * goes through fieldLeft, and a choice made in a list comes back through FromZUVListe; both hand
 * the value to the engine and refresh the window. showState decides what may be edited. While
 * `filling_` is set, changes to the fields are the window's own and do not count as entry.
 */
#include "purchasing/invoicewindow/frmFactureFour.h"
#include "purchasing/invoicewindow/frmPiedFacFour.h"

#include "company/services/CompanyServices.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/ChampsFiche.h"
#include "core/records/Fiche.h"
#include "core/records/ExistenceTables.h"
#include "core/records/VerifieExistence.h"
#include "core/records/frmSupplement.h"
#include "core/tables/Tables.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "library/listfilters/FiltresListe.h"
#include "library/listfilters/RechercheFamille.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Both the right checked in CodeAGerer and the work number passed on in release, so a change here
// affects the two.
constexpr int kDroitFacture = 73;
const QString kTitre = QStringLiteral("Facture Fournisseur");

QString statusHelp(InvoiceField f)
{
    switch (f) {
    case InvoiceField::Code:
        return QStringLiteral("F4 : Liste des factures - F11 : Code libre");
    case InvoiceField::Fournisseur:
        return QStringLiteral("F4 : Liste des fournisseurs, Shift F4 : Fiche.");
    case InvoiceField::Date:
        return QStringLiteral("F4 : Calendrier");
    default:
        return {};
    }
}

} // namespace

frmFactureFour::FooterOpener& frmFactureFour::affichPied()
{
    // One opener is shared by all the windows. It is returned by reference, so a caller can
    // replace the footer for the whole program.
    static FooterOpener opener = [](frmFactureFour& facture, const QString& lectureSeule) {
        return frmPiedFacFour::AffichPied(facture, lectureSeule);
    };
    return opener;
}

// `facture_` is built on `base_`, so `base_` has to be declared before it in the class: members
// are initialised in declaration order, not in the order written here.
frmFactureFour::frmFactureFour(QWidget* parent)
    : forms::ToolWindow(QStringLiteral("frmFactureFour"), kTitre, parent), base_(*companyDatabase()),
      facture_(std::make_unique<purchasing::FactureFournisseur>(base_))
{
    setErrorCaption(kTitre);
    build();
}

frmFactureFour::~frmFactureFour() = default;

// Places the caption at `column` and the field in the next one; a null caption leaves its cell
// empty, as for the second information line. The field is filed under `f` in `fields_`, which
// showState and searchFocused go through.
ctl::StdSais* frmFactureFour::addField(QGridLayout* grid, InvoiceField f, const char* caption, const QString& format,
                                       int row, int column, int span)
{
    auto* sais = new ctl::StdSais(this);
    sais->setObjectName(QStringLiteral("Saisie%1").arg(static_cast<int>(f)));
    sais->setEntryFormat(format);
    if (caption) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(sais);
        grid->addWidget(label, row, column);
    }
    grid->addWidget(sais, row, column + 1, 1, span);
    fields_.insert(f, sais);
    // The filter lets eventFilter see a click on a field even while it is disabled.
    sais->installEventFilter(this);
    connect(sais, &ctl::StdSais::lostFocus, this, [this, f] { fieldLeft(f); });
    connect(sais, &ctl::StdSais::gotFocus, this, [this, f] { fieldGotFocus(f); });
    connect(sais, &ctl::StdSais::searchRequested, this, [this, f] { search(f, false); });
    return sais;
}

void frmFactureFour::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* entete = new QGroupBox(this);
    auto* grid = new QGridLayout(entete);
    addField(grid, InvoiceField::Code, "Facture:", QStringLiteral("A8 Car=M RCH Sel=-1"), 0, 0);
    addField(grid, InvoiceField::Type, "Type:", QStringLiteral("M \"&Facture;&Avoir;\" Rch=F"), 0, 2);
    addField(grid, InvoiceField::Reference, "Référence:", QStringLiteral("A20 Car=M"), 1, 0);
    addField(grid, InvoiceField::Date, "Date:", QStringLiteral("D RCH"), 1, 2);
    addField(grid, InvoiceField::Fournisseur, "Fournisseur:", QStringLiteral("A8 Car=M RCH Sel=-1"), 2, 0);
    nomFou_ = new QLabel(this);
    nomFou_->setObjectName(QStringLiteral("Label4"));
    grid->addWidget(nomFou_, 2, 2, 1, 2);
    // Two labels to a row: 0 and 1 on row 3, 2 and 3 on row 4. Odd ones start in column 3 and span
    // two columns.
    for (int i = 0; i < 4; ++i) {
        adresse_[i] = new QLabel(this);
        adresse_[i]->setObjectName(QStringLiteral("Adr%1").arg(i));
        grid->addWidget(adresse_[i], 3 + i / 2, 1 + 2 * (i % 2), 1, 1 + (i % 2));
    }
    addField(grid, InvoiceField::Info, "Information:", QStringLiteral("A40 Car=m"), 5, 0, 3);
    addField(grid, InvoiceField::InfoSuite, nullptr, QStringLiteral("A40"), 6, 0, 3);
    addField(grid, InvoiceField::Euro, "Calcul en Euro:", QStringLiteral("M \"&Oui;&Non;\" Rch=F"), 7, 0);
    Note = new ctl::StdBout(QStringLiteral("Note;F12"), this);
    Note->setObjectName(QStringLiteral("Note"));
    connect(Note, &QPushButton::clicked, this, [this] { guard(" (BC)", [this] { openNote(); }); });
    grid->addWidget(Note, 7, 3);
    grid->setColumnStretch(3, 1);
    layout->addWidget(entete);

    buildGrid();
    layout->addWidget(Grille, 1);

    auto* buttons = new QHBoxLayout;
    const char* captions[kButtons] = {"&Quitter;Ech", "&Valider;F2", "&Supplément;F3", "&Fiche;F7"};
    // The position in `captions` is the index Bouton_Click receives, and `Bouton[2]` is handed to
    // the supplement below, so the order matters.
    for (int i = 0; i < kButtons; ++i) {
        Bouton[i] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        buttons->addWidget(Bouton[i]);
    }
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        PrecSuiv[i] = new ctl::StdBout(QString::fromUtf8(i == 0 ? "<<" : ">>"), this);
        PrecSuiv[i]->setObjectName(QStringLiteral("PrecSuiv"));
        PrecSuiv[i]->setProperty("Index", i);
        connect(PrecSuiv[i], &QPushButton::clicked, this, [this, i] { PRECSUIV_CLICK(i); });
        buttons->addWidget(PrecSuiv[i]);
    }
    layout->addLayout(buttons);

    supplement_ = new frmSupplement(this);
    auto rs = base_.OpenTable(QStringLiteral("FactureFour"), QStringLiteral("Code"));
    supplement_->InitForm(this, rs.get(), Bouton[2], lastExtraField_);
    // Below 0 there is no extra field, and the engine gets no callback. The values are read from
    // the window at the moment the engine calls it, not copied here.
    if (lastExtraField_ >= 0)
        facture_->ecritChampsSupplementaires = [this](dao::Recordset& header) {
            EcritChampsFiche(&header, supplement_->RubSup, lastExtraField_);
        };
    resize(900, 560);
}

frmFactureFour* frmFactureFour::CodeAGerer(QWidget* FParent, int Op, const QString& Code)
{
    // A blank code asked for with `Op` 1 opens nothing, but a null one goes on and reaches load as
    // an empty code, as does an `Op` other than 1.
    if (Op == 1 && !Code.isNull() && Code.trimmed().isEmpty())
        return nullptr;
    // The right is checked before the window is built, so a refusal leaves nothing to destroy.
    if (!VerifieDroitAcces(kDroitFacture))
        return nullptr;
    auto* form = new frmFactureFour(FParent);
    return openedOver(FParent, form, form->open(Op, Code), form->field(InvoiceField::Code));
}

bool frmFactureFour::open(int op, const QString& code)
{
    return forms::ToolWindow::load(" (IF)", [&] { return load(op == 1 ? code : QString()); });
}

bool frmFactureFour::GereFacture(int mode, const QString& code)
{
    bool done = false;
    guard(mode == 3 ? " (VS)" : " (DZ)", [&] { done = mode == 3 ? save(false) : load(code); });
    return done;
}

// Loading a code that does not exist prepares a new invoice under it, which
// is not a failure; only a refused reservation is.
bool frmFactureFour::load(const QString& code)
{
    AfficheAttente();
    const bool exists = facture_->ChargeFacture(code);
    MasqueAttente();
    // Refused, the engine prepared a new invoice under another code.
    const bool refused = !exists && !code.trimmed().isEmpty() && facture_->entete.Code != code.trimmed().toUpper();
    // The window is redrawn even after a refusal, since the engine now holds another invoice than
    // the one shown.
    showHeader();
    fillGrid();
    // "abc" asked for a missing invoice leaves "ABC" in the header and is no refusal; another code
    // there is one, and fieldLeft and FromZUVListe then close the window.
    return !refused;
}

void frmFactureFour::showHeader()
{
    // Filling the fields must not pass for an entry: ModifUtil and fieldLeft do nothing while this
    // is set.
    filling_ = true;
    const auto& e = facture_->entete;
    field(InvoiceField::Code)->SetText(e.Code);
    field(InvoiceField::Type)->SetText(e.Avoir ? QStringLiteral("A") : QStringLiteral("F"));
    field(InvoiceField::Reference)->SetText(e.Reference);
    field(InvoiceField::Date)->setDateValue(e.Date);
    field(InvoiceField::Fournisseur)->SetText(e.CodeFou);
    field(InvoiceField::Info)->SetText(e.Info);
    field(InvoiceField::InfoSuite)->SetText(e.InfoSuite);
    field(InvoiceField::Euro)->SetText(e.CalculEuro ? QStringLiteral("O") : QStringLiteral("N"));
    // This has to run before showState, which takes the name in the title from `nomFou_`.
    showSupplier();
    QString note = e.note;
    OuvreMemo(2, this, Note, note);
    // The extra fields are not part of `entete`, so a stored invoice's are read from its row
    // again; a new invoice starts with them reset.
    if (facture_->existe) {
        auto rs = base_.OpenTable(QStringLiteral("FactureFour"), QStringLiteral("Code"), QStringLiteral("="), {e.Code});
        if (!rs->NoMatch())
            AfficheChampsFiche(rs.get(), supplement_->RubSup, lastExtraField_);
    } else {
        supplement_->ReInitForm(lastExtraField_);
    }
    filling_ = false;
    showState();
}

void frmFactureFour::showSupplier()
{
    const QString code = facture_->entete.CodeFou;
    QString nom;
    std::array<QString, 4> adresse;
    if (!code.isEmpty()) {
        auto f = base_.OpenTable(QStringLiteral("Fournisseur"), QStringLiteral("Code"), QStringLiteral("="), {code});
        if (!f->NoMatch()) {
            nom = f->Fields(QStringLiteral("Nom")).Value().toString();
            int i = 0;
            // The order of these names decides which label each goes to, and there can be no more
            // of them than the four places of `adresse`.
            for (const char* c : {"Adr", "SuiteAdr", "CP", "Ville"})
                adresse[i++] = f->Fields(QString::fromLatin1(c)).Value().toString();
        }
    }
    nomFou_->setText(nom);
    for (int i = 0; i < 4; ++i)
        adresse_[i]->setText(adresse[i]);
}

// Which fields may change: all but the code only when the invoice may; the
// code and the type only until a supplier is entered on a new invoice.
void frmFactureFour::showState()
{
    const auto& f = *facture_;
    const bool editable = f.lectureSeule.isEmpty();
    const bool sansFournisseur = !f.existe && f.entete.CodeFou.isEmpty();
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        bool enabled = editable;
        // The code stays open on a stored invoice, even a read-only one, because typing another
        // code there is a way to load that invoice.
        if (it.key() == InvoiceField::Code)
            enabled = f.existe || sansFournisseur;
        else if (it.key() == InvoiceField::Type)
            enabled = editable && sansFournisseur;
        else if (it.key() == InvoiceField::Euro)
            enabled = editable && f.DeviseModifiable();
        it.value()->setEnabled(enabled);
    }
    // Without edit triggers the user cannot open a cell editor, but the rows can still be selected
    // and read.
    Grille->setEditTriggers(editable ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                                           | QAbstractItemView::SelectedClicked
                                     : QAbstractItemView::NoEditTriggers);
    const QString nom = nomFou_->text();
    if (f.existe) {
        setWindowTitle(kTitre + QStringLiteral(" [") + f.entete.Code + QStringLiteral(" - ") + nom + QLatin1Char(']'));
        supplement_->setTitre(QStringLiteral("Supplément Facture F. [") + f.entete.Code + QStringLiteral(" - ") + nom
                              + QLatin1Char(']'));
    } else {
        setWindowTitle(kTitre + QStringLiteral(" [Créer]"));
        supplement_->setTitre(QStringLiteral("Supplément Facture F. [Créer]"));
    }
    AfficheEtat(f.lectureSeule);
}

void frmFactureFour::fieldGotFocus(InvoiceField f)
{
    // On a read-only invoice the help would overwrite the reason showState put there.
    if (facture_->lectureSeule.isEmpty())
        AfficheEtat(statusHelp(f));
}

void frmFactureFour::fieldLeft(InvoiceField f)
{
    // Focus can also leave a field while the window fills itself or closes, and neither is an
    // entry.
    if (filling_ || closing())
        return;
    ctl::StdSais* sais = field(f);
    const QString avant = sais->ValeurGotFocus();
    const QString texte = sais->Text();
    // Compared with the text at focus, so merely passing through a field marks nothing as
    // modified.
    if (texte == avant)
        return;
    guard(" (SLF)", [&] {
        auto& e = facture_->entete;
        switch (f) {
        case InvoiceField::Code:
            if (texte.trimmed().isEmpty()) {
                sais->SetText(avant);
                return;
            }
            // Taken when the invoice is saved, not loaded as if typed.
            if (facture_->CodeEncorePropose(texte))
                return;
            // A stored invoice, or one without lines, gives way to the code typed; a new invoice
            // with lines keeps them and only takes that code.
            if (facture_->existe || facture_->lignes.isEmpty()) {
                if (!load(texte))
                    close();
                return;
            }
            e.Code = texte.trimmed().toUpper();
            break;
        case InvoiceField::Type:
            e.Avoir = texte == QLatin1String("A");
            break;
        case InvoiceField::Reference:
            e.Reference = texte.trimmed().toUpper();
            break;
        case InvoiceField::Date:
            // ChangeDate refuses an invalid date, a read-only invoice, or a move of the due dates
            // that the user declines; the field then goes back to its former text.
            if (!facture_->ChangeDate(sais->dateValue()))
                sais->SetText(avant);
            break;
        case InvoiceField::Fournisseur: {
            const QString code = texte.trimmed().toUpper();
            if (code.isEmpty()) {
                sais->SetText(e.CodeFou);
                return;
            }
            auto table = records::kSupplierTable.open(&base_);
            ContexteExistence contexte = records::existenceContext(
                records::kSupplierTable, table.get(),
                {.form = this, .codeField = sais, .code = code, .previous = e.CodeFou, .withRecordForm = false});
            // ChangeFournisseur is called only if VerifieExistence accepts. Whichever refuses, the
            // field returns to the supplier the engine still holds.
            if (!VerifieExistence(contexte) || !facture_->ChangeFournisseur(code)) {
                sais->SetText(e.CodeFou);
                return;
            }
            showSupplier();
            break;
        }
        case InvoiceField::Info:
            e.Info = texte;
            break;
        case InvoiceField::InfoSuite:
            e.InfoSuite = texte;
            break;
        case InvoiceField::Euro:
            e.CalculEuro = texte == QLatin1String("O");
            break;
        }
        // The cases that return above skip this: a freshly loaded invoice must not be marked as
        // modified.
        facture_->modifie = true;
        showState();
    });
}

void frmFactureFour::search(InvoiceField f, bool shift)
{
    ctl::StdSais* sais = field(f);
    // A disabled field offers no list, so a choice cannot reach a value showState has locked.
    if (!sais || !sais->isEnabled())
        return;
    guard(" (SR)", [&] {
        switch (f) {
        case InvoiceField::Code:
            // The choice comes back through FromZUVListe, which tells the lists apart by this type
            // name.
            lists::OuvreListe(this, QStringLiteral("FACFOU"), this, QStringLiteral("Recherche"));
            break;
        case InvoiceField::Fournisseur:
            if (shift) {
                lists::OuvreListe(this, QStringLiteral("FOURNI"), this, QStringLiteral("Fiche"));
            } else {
                lists::OuvreListe(this, QStringLiteral("FOURNI"), this, QStringLiteral("Recherche"));
            }
            break;
        case InvoiceField::Date:
            // The calendar is given the field itself and has no case in FromZUVListe.
            frmCalendrier::PopupCalendrier(this, sais);
            break;
        default:
            break;
        }
    });
}

void frmFactureFour::searchFocused(QWidget* focus, bool shift)
{
    // While a cell is edited the focus is on its editor, a child of the grid, so both are tested.
    if (focus == Grille || (focus && Grille->isAncestorOf(focus))) {
        searchGrid();
        return;
    }
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        if (it.value() == focus)
            search(it.key(), shift);
}

void frmFactureFour::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe || closing())
        return;
    if (TypeListe == QLatin1String("ELEMART") && indexBouton == kBoutonFamille) {
        guard(" (SR)", [&] { FiltreListeFamille(FListe, indexBouton, familles_, QStringLiteral("FAMART")); });
        return;
    }
    // Taking order lines is on button 1, so this has to come before the test below, which ends on
    // any button but 0.
    if (isOrderList(TypeListe) && indexBouton == 1) {
        guard(" (SR)", [&] { takeOrderLines(FListe); });
        return;
    }
    if (indexBouton != 0)
        return;
    guard(" (SR)", [&] {
        const QVariant id = FListe->GetID();
        if (id.isNull())
            return;
        if (TypeListe == QLatin1String("FACFOU")) {
            if (!load(id.toString().trimmed()))
                close();
        } else if (TypeListe == QLatin1String("FOURNI")) {
            // ChangeFournisseur checks the supplier itself, so a code from the list does not go
            // through VerifieExistence. A refusal leaves the field and the address as they were.
            if (facture_->ChangeFournisseur(id.toString())) {
                field(InvoiceField::Fournisseur)->SetText(facture_->entete.CodeFou);
                showSupplier();
                showState();
            }
        } else if (TypeListe == QLatin1String("ELEMART")) {
            // The article goes to the grid's current row, replacing the one that line held; after
            // a refusal the row is not redrawn.
            const int row = Grille->currentRow();
            if (facture_->ChargeElement(row, id.toString().trimmed()))
                showRow(row);
            showState();
        } else if (TypeListe == QLatin1String("LIENCP") || TypeListe == QLatin1String("COMPTA_CPT")) {
            setAccount(id.toString().trimmed());
        }
    });
}

bool frmFactureFour::eventFilter(QObject* watched, QEvent* e)
{
    // A click on a field the invoice does not let change says why.
    if (e->type() == QEvent::MouseButtonPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && !w->isEnabled() && !facture_->lectureSeule.isEmpty()) {
            AfficheMessage(QStringLiteral("i#") + facture_->lectureSeule, QStringLiteral("Information"));
            // showState keeps the code enabled on a stored invoice, so the user can go on from
            // there to another one. The click itself is consumed.
            field(InvoiceField::Code)->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return forms::ToolWindow::eventFilter(watched, e);
}

void frmFactureFour::ModifUtil(bool modifie)
{
    // This only sets the mark: a call with false does not clear it.
    if (modifie && !filling_)
        facture_->modifie = true;
}

// The reservation goes with the engine, when the window is deleted.
void frmFactureFour::release()
{
    TravailExclusifEnCours(kDroitFacture);
}
