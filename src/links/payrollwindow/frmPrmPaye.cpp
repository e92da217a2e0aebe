/*
 * Sets which payroll folder and dossier the company is linked to, and which payroll code each grid
 * row corresponds to. Leaving either field looks the location up, records it in `baseName_` and
 * `number_`, and reopens the dossier through `openDossier()`, which enables the grid only while a
 * dossier is open. Codes are checked one by one as cells are left, and all together in `save()`
 * before anything is written. The rubric list stays hidden between uses and reads the database of
 * the open dossier, so it must be dropped before that dossier is closed or replaced.
 */
#include "links/payrollwindow/frmPrmPaye.h"

#include "company/settings/ParametresSociete.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/ListeDossiers.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "core/positions/PositionFiche.h"
#include "core/tables/Tables.h"
#include "grid/model/Colonne.h"
#include "grid/model/ColumnTable.h"
#include "grid/model/GridCodes.h"
#include "grid/view/CellEntry.h"
#include "grid/view/GridBox.h"
#include "grid/view/GridPicture.h"
#include "links/payroll/VerifieRubriquePaye.h"
#include "links/payroll/ChercheBasePaye.h"
#include "links/payroll/Correspondences.h"
#include "links/payroll/PayrollSettings.h"
#include "links/payroll/VariablesPaye.h"
#include "lists/choice/frmListe.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/KeptList.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/win/Twips.h"
#include "security/rights/Rights.h"
#include "security/rights/Works.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kRight = 22;
constexpr int kFolder = 0;
constexpr int kDossier = 1;
constexpr int kVkDown = 40;
const QString kTitle = QStringLiteral("Paramétrage Paye");
const QString kMessageTitle = QStringLiteral("Paye");
const QString kDossiersTitle = QStringLiteral("Dossiers de paye");
const QString kVariablesTitle = QStringLiteral("Liste des variables de paye");
const QString kVariablesPlace = QStringLiteral("Liste variables paye");
const QString kDefaultFolder = QStringLiteral("\\ZuvKyb\\Paye");
const QString kCode = QStringLiteral("Code");
const QString kLibelle = QStringLiteral("Libelle");
const QString kCodePaye = QStringLiteral("CodePaye");

// The identifiers must stay equal to `kCode`, `kLibelle` and `kCodePaye`, which read and write the
// cells, and to the names in the column string of `prepareGrid()`, which repeats the widths 50,
// 200 and 100.
const grid::ColumnRow kColumns[] = {
    {"Code", 1, "Nom Rubrique", "Rubr.", 50, "8"},
    {"Libelle", 2, "Libellé", "Lib.", 200, "40"},
    {"CodePaye", 3, "Correspondance", "Corres.", 100, "20;M;R;S"},
};

// Returned by reference so that callers can both read and assign it. It holds one form at most,
// and null once that form has been released.
frmPrmPaye*& instanceSlot()
{
    static frmPrmPaye* form = nullptr;
    return form;
}

// Tells a field left with Return or Down from one left by mouse or another key. Only in the first
// case does `checkFolder()` move the focus on itself; otherwise it stays where the user put it.
bool leftForward()
{
    return KeyLostFocus() == ctl::VkReturn || KeyLostFocus() == kVkDown;
}

// The hourglass for a scope.
class WaitCursor {
public:
    // Qt stacks override cursors, so each one set needs exactly one restore. Scopes may nest, but
    // a copy would restore twice, hence no copying.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// Builds and connects the widgets only. No setting is read and no dossier opened here: `load()`
// does the first and `ActiveForm()` the second, once the form is shown.
frmPrmPaye::frmPrmPaye(QWidget* parent) : ToolWindow(QStringLiteral("frmPrmPaye"), kTitle, parent)
{
    setErrorCaption(kMessageTitle);
    const char* const labels[] = {"Répertoire:", "Dossier:"};
    // The folder is taken whole, then refused when `Rep` cannot hold it: a
    // cut folder would name another one.
    const QString formats[] = {QStringLiteral("A Car=m "), QStringLiteral("A8 Car=m RCH ")};
    auto* fields = new QFormLayout;
    for (int i = 0; i < 2; ++i) {
        auto* field = new ctl::StdSais(this);
        field->setObjectName(QStringLiteral("Saisie%1").arg(i));
        field->setEntryFormat(formats[i]);
        Saisie[size_t(i)] = field;
        // The index is captured by value, because the handlers run long after the loop variable is
        // gone.
        connect(field, &ctl::StdSais::gotFocus, this, [this, i] { fieldEntered(i); });
        connect(field, &ctl::StdSais::lostFocus, this, [this, i] { fieldLeft(i); });
        fields->addRow(QString::fromUtf8(labels[i]), field);
    }
    Saisie[kFolder]->setMinimumWidth(win::twipsToPixels(4000));
    connect(Saisie[kDossier], &ctl::StdSais::searchRequested, this,
            [this] { guard(" (SR)", [this] { listDossiers(); }); });

    // Created in this order rather than by index: Qt's default tab order follows creation, so
    // Valider comes before Quitter.
    Bouton[1] = new ctl::StdBout(QStringLiteral("&Valider;F2"), this);
    Bouton[0] = new ctl::StdBout(QStringLiteral("&Quitter;Ech"), this);
    Bouton[2] = new ctl::StdBout(QStringLiteral("&Parcourir;"), this);
    for (int i = 0; i < 3; ++i) {
        Bouton[size_t(i)]->setObjectName(QStringLiteral("Bouton%1").arg(i));
        connect(Bouton[size_t(i)], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
    }
    auto* browseRow = new QHBoxLayout;
    browseRow->addStretch();
    browseRow->addWidget(Bouton[2]);
    const grid::GridBox box = grid::makeGridBox(this, QStringLiteral("Picture1"), QStringLiteral("Saisie1"), 160);
    Picture1 = box.picture;
    VScroll1 = box.bar;
    Saisie1 = box.cell;
    // F4 typed in a cell belongs to the cell: the entry would keep it.
    Saisie1->installEventFilter(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Bouton[1]);
    buttons->addWidget(Bouton[0]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(browseRow);
    layout->addWidget(Picture1, 1);
    layout->addLayout(buttons);
    // Never smaller than its layout: the buttons would be left outside.
    setMinimumSize(QSize(win::twipsToPixels(5670), win::twipsToPixels(3960)).expandedTo(layout->minimumSize()));
}

frmPrmPaye::~frmPrmPaye()
{
    // Deleted without closing: the kept list must not outlive the dossier.
    dropRubricList();
    // The widgets going away must not call a grid that is already gone.
    embedded_.release();
    // `release()` may already have emptied the slot and another form may have taken it since, so
    // it is cleared only when it still names this form.
    if (instanceSlot() == this)
        instanceSlot() = nullptr;
}

frmPrmPaye* frmPrmPaye::current()
{
    return instanceSlot();
}

// The slot is filled before the form opens, so `current()` already finds it during the opening.
// The dossier is opened last, with messages allowed, over a form the user can see. The slot is
// returned rather than `form`, so a form released in the meantime gives null.
frmPrmPaye* frmPrmPaye::ActiveForm(QWidget* parent)
{
    if (!security::VerifieDroitAcces(kRight, QStringLiteral("{")))
        return nullptr;
    auto* form = new frmPrmPaye(parent);
    // Tells `release()` that it has an exclusive work to end for this right. A form built without
    // passing through here ends none.
    form->workRegistered_ = true;
    instanceSlot() = form;
    if (!openedOver(parent, form, form->load(), form->Saisie[kFolder]))
        return nullptr;
    form->guard(" (DZ)", [form] {
        const PayrollLocation found = ChercheBasePaye(form->Saisie[kFolder]->Text(), form->Saisie[kDossier]->Text());
        form->baseName_ = found.baseName;
        // When the lookup finds no dossier, `number_` keeps the value read from the settings: a
        // stored 3 stays 3.
        if (found.dossierFound)
            form->number_ = found.dossierNumber;
        form->openDossier(true);
    });
    return instanceSlot();
}

// `loaded` turns true on the last step only, so a load that stops halfway reports failure, and
// `release()` then stores neither grid layout nor position.
bool frmPrmPaye::load()
{
    bool loaded = false;
    guard(" (DZ)", [this, &loaded] {
        LitPositionFiche(this);
        const PayrollSettings settings = readPayrollSettings();
        Saisie[kFolder]->SetText(settings.folder);
        Saisie[kDossier]->SetText(settings.dossier);
        number_ = settings.number;
        // Gives both fields a value to fall back on before either has had the focus.
        former_ = {settings.folder, settings.dossier};
        prepareGrid();
        fillGrid();
        // The rows are shown from the start but stay closed to entry until `openDossier()` has a
        // dossier to check them against.
        enableGrid(false);
        loaded = true;
    });
    setLoaded(loaded);
    return loaded;
}

void frmPrmPaye::Bouton_Click(int index)
{
    if (index == 1)
        guard(" (DZ)", [this] { save(); });
    else if (index == 2)
        guard(" (BC)", [this] { browse(); });
    else
        guard(" (BC)", [this] { close(); });
}

void frmPrmPaye::keyPressEvent(QKeyEvent* e)
{
    // Esc is swallowed as a character only: the key itself presses
    // "&Quitter;Ech", as every form's keys press their buttons.
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier && focusWidget() == Saisie[kFolder]) {
        e->accept();
        // Only the text changes here. The folder is checked when the field is left, because it
        // then differs from `former_`.
        Saisie[kFolder]->SetText(kDefaultFolder);
        return;
    }
    ToolWindow::keyPressEvent(e);
}

bool frmPrmPaye::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Saisie1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Shift is masked out so that F4 and Shift-F4 both match. With Ctrl or Alt a modifier
        // remains after the mask, and the key goes on to the window as usual.
        if (k->key() == Qt::Key_F4 && (k->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
            const bool shift = k->modifiers() & Qt::ShiftModifier;
            guard(" (CellLF)", [this, shift] { searchInCell(shift); });
            return true;
        }
    }
    return ToolWindow::eventFilter(watched, e);
}

void frmPrmPaye::searchFocused(QWidget* focus, bool)
{
    if (focus == Saisie[kFolder])
        guard(" (BC)", [this] { browse(); });
    else if (focus == Saisie[kDossier])
        guard(" (SR)", [this] { listDossiers(); });
}

void frmPrmPaye::fieldEntered(int index)
{
    // A field given the focus back after a refusal keeps its value on entry.
    former_[size_t(index)] = Saisie[size_t(index)]->ValeurGotFocus();
    // Browsing picks a folder, so the button is enabled from that field only. `fieldLeft()` lets
    // the focus pass from there to the button without a check.
    Bouton[2]->setEnabled(index == kFolder);
    AfficheEtat(index == kFolder ? QStringLiteral("F4 : Parcourir, F5 : Répertoire par défaut")
                                 : QStringLiteral("F4 : Parcourir"));
}

// Leaving for Quitter must not raise a refusal that holds the user in the form, and leaving the
// folder for Parcourir comes before the new folder is known. Neither is checked, nor is a focus
// change while the form loads or closes.
void frmPrmPaye::fieldLeft(int index)
{
    QWidget* next = QApplication::focusWidget();
    if (closing() || !loaded() || next == Bouton[0] || (index == kFolder && next == Bouton[2]))
        return;
    guard(" (SLF)", [this, index] {
        ctl::StdSais* field = Saisie[size_t(index)];
        // An entry the field itself rejects goes back to its value on entry and is never looked up
        // on disk.
        if (ErreurSaisie()) {
            const QString entered = former_[size_t(index)];
            QString text;
            field->GetMessageErreur(text);
            field->SetText(entered);
            AfficheErreurSaisie(field, text);
            return;
        }
        // An unchanged value is skipped, which avoids closing and reopening the dossier each time
        // the focus moves. An empty one is always checked, so a missing folder is refused every
        // time. After a browse the comparison proves nothing, as the new text may already be the
        // value on entry.
        if (!browsed_ && !field->Text().isEmpty() && field->Text() == former_[size_t(index)])
            return;
        if (index == kFolder)
            checkFolder(field, leftForward());
        else
            checkDossier(field);
    });
}

// The former value goes back before the focus does, so the field is entered again with the value
// it had. The comparison used as index gives 0 for the folder and 1 for the dossier, matching
// `kFolder` and `kDossier`.
void frmPrmPaye::refuse(ctl::StdSais* field, const QString& message, bool restore)
{
    if (restore)
        field->SetText(former_[size_t(field == Saisie[kDossier])]);
    DonneFocus(field);
    AfficheMessage(message, kMessageTitle);
}

// The first refusal that applies wins: too long, Solva payroll, missing folder, then no payroll
// database. An accepted folder records its location and opens the dossier at once. A refused one
// goes on to the second lookup below, so that `baseName_` and `number_` match the fields again.
void frmPrmPaye::checkFolder(ctl::StdSais* field, bool forward)
{
    if (field->Text().isEmpty()) {
        refuse(field, QStringLiteral("!#La saisie du répertoire est obligatoire !"), true);
        // The former text is back and `baseName_` and `number_` were not touched, so they are used
        // as they stand. No messages, since the refusal has just shown one.
        openDossier(false);
        return;
    }
    const QString tooLong = payrollFolderTooLong(field->Text());
    const PayrollLocation found = ChercheBasePaye(field->Text(), Saisie[kDossier]->Text());
    if (!tooLong.isEmpty()) {
        refuse(field, tooLong, true);
    } else if (found.baseName == QLatin1String("PAYESOL")) {
        refuse(field, QStringLiteral("!#Velmarot Pradellonier ne peut pas s'interfacer@avec la paye Solva."), true);
    } else if (!found.folderExists) {
        refuse(field, QStringLiteral("!#Répertoire non valide !"), true);
    } else if (!found.databaseFound) {
        // The folder exists but holds no payroll, so a dossier name would mean nothing there and
        // is cleared. This is the one refusal that leaves the typed folder in place.
        Saisie[kDossier]->SetText(QString());
        refuse(field, QStringLiteral("!#Ce répertoire ne fait pas référence à la paye."), false);
    } else {
        baseName_ = found.baseName;
        number_ = found.dossierNumber;
        // The focus moves before the dossier is opened, because a failed opening sends it back to
        // the folder. The other way round, this line would undo that.
        if (forward)
            Saisie[kDossier]->setFocus();
        openDossier(true);
        return;
    }
    // The dossier follows the folder the field holds again.
    const PayrollLocation restored = ChercheBasePaye(field->Text(), Saisie[kDossier]->Text());
    baseName_ = restored.baseName;
    number_ = restored.dossierNumber;
    openDossier(false);
}

void frmPrmPaye::checkDossier(ctl::StdSais* field)
{
    // `checkFolder()` leaves this flag set, so after a browse both fields are checked even if they
    // look unchanged. The dossier check is what ends it.
    browsed_ = false;
    const PayrollLocation found = ChercheBasePaye(Saisie[kFolder]->Text(), field->Text());
    // An empty dossier is accepted and simply recorded. A name that is not found is replaced by
    // the former one, and the lookup is repeated for it, so that the number never belongs to the
    // refused name.
    if (!field->Text().isEmpty() && !found.dossierFound) {
        refuse(field, QStringLiteral("!#Dossier de paye inexistant !"), true);
        const PayrollLocation restored = ChercheBasePaye(Saisie[kFolder]->Text(), field->Text());
        baseName_ = restored.baseName;
        number_ = restored.dossierNumber;
    } else {
        baseName_ = found.baseName;
        number_ = found.dossierNumber;
    }
    openDossier(true);
}

// Replaces whatever dossier was open with the one named by the two fields, `baseName_` and
// `number_`, which the caller must have brought up to date. `messages` silences the failure
// messages when the caller has already shown one; the effects on the fields and the grid are the
// same.
void frmPrmPaye::openDossier(bool messages)
{
    WaitCursor hourglass;
    // A kept list reads the dossier being closed.
    dropRubricList();
    if (!baseName_.isEmpty() && !Saisie[kFolder]->Text().isEmpty() && !Saisie[kDossier]->Text().isEmpty())
        AfficheEtat(QStringLiteral("Ouverture du dossier de paye en cours ..."));
    const PayrollDossier::Outcome outcome =
        dossier_.open(Saisie[kFolder]->Text(), Saisie[kDossier]->Text(), baseName_, number_);
    if (outcome == PayrollDossier::Outcome::InUse || outcome == PayrollDossier::Outcome::CannotOpen) {
        // The focus is taken only when this window is the active one, so that a failure does not
        // pull the user out of another window.
        if (isActiveWindow())
            Saisie[kFolder]->setFocus();
    }
    switch (outcome) {
    // A dossier in use may be freed later, so its name stays in the field. The two failures below
    // clear it.
    case PayrollDossier::Outcome::InUse:
        if (messages)
            AfficheMessage(QStringLiteral("i#L'accès à ce dossier de paye@n'est pas autorisé pour l'instant."),
                           QStringLiteral("Information"));
        break;
    case PayrollDossier::Outcome::CannotOpen:
        if (messages)
            AfficheMessage(QStringLiteral("i#Impossible d'ouvrir ce dossier !"), QStringLiteral("Information"));
        Saisie[kDossier]->SetText(QString());
        break;
    case PayrollDossier::Outcome::NoCatalogue:
        if (messages)
            AfficheMessage(QStringLiteral("i#Impossible de lire les rubriques de ce dossier !"),
                           QStringLiteral("Information"));
        Saisie[kDossier]->SetText(QString());
        break;
    case PayrollDossier::Outcome::NotChosen:
    case PayrollDossier::Outcome::Opened:
        break;
    }
    // Follows the dossier itself rather than the outcome, so every path through the switch leaves
    // the grid in the matching state.
    enableGrid(dossier_.isOpen());
    AfficheEtat(QString());
}

void frmPrmPaye::browse()
{
    OpenFileRequest request;
    QString folder = Saisie[kFolder]->Text();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The separator added above keeps the pattern from sticking to the folder name: `C:/Compta`
    // gives `C:/Compta/Paye*.*`. An empty folder gives the bare pattern.
    request.initialFile = folder + QStringLiteral("Paye*.*");
    request.filter = QStringLiteral("ZUVKYB Paye Pradellonier|PAYEPRA.Exe|ZUVKYB Paye (Version 1)|PAYEKYB.Exe|"
                                    "Applications|*.Exe|Tous|*.*");
    request.title = QStringLiteral("Répertoire d'accès à la paye");
    const auto answer = modal::Seam<OpenFileRequest>::ask(request);
    if (!answer || answer->isEmpty())
        return;
    // Only the folder of the chosen file counts. For `C:/PAYE2/D01/x.exe` the parent `PAYE2`
    // starts with PAYE, so the folder becomes `C:/PAYE2` and the dossier `D01`. For
    // `C:/PAYE2/x.exe` the parent is the root, so the folder becomes `C:/PAYE2` and the dossier is
    // left blank.
    const QString chosen = QDir::cleanPath(QFileInfo(*answer).absolutePath());
    const QFileInfo chosenFolder(chosen);
    const QString parent = chosenFolder.absolutePath();
    const bool inPayroll = QFileInfo(parent).fileName().startsWith(QLatin1String("PAYE"), Qt::CaseInsensitive);
    // Measures the path that would really go into the field, before either field is changed.
    if (const QString tooLong = payrollFolderTooLong(inPayroll ? parent : chosen); !tooLong.isEmpty()) {
        AfficheMessage(tooLong, kMessageTitle);
        Saisie[kFolder]->setFocus();
        return;
    }
    if (inPayroll) {
        Saisie[kFolder]->SetText(parent);
        Saisie[kDossier]->SetText(chosenFolder.fileName());
    } else {
        Saisie[kFolder]->SetText(chosen);
        Saisie[kDossier]->SetText(QString());
    }
    // Set before the focus moves, since entering the field records the new folder as its value on
    // entry and `fieldLeft()` would then take it for unchanged.
    browsed_ = true;
    Saisie[kFolder]->setFocus();
}

void frmPrmPaye::listDossiers()
{
    lists::frmListe list(this);
    list.InitListe(nullptr, kDossiersTitle, false, false);
    list.setFixedWidth(win::twipsToPixels(4500));
    ListeDossiers(list.Liste, Saisie[kFolder]->Text(), QString(), true);
    if (list.Liste->count() == 0) {
        AfficheMessage(QStringLiteral("i#Ce répertoire ne contient aucun dossier de paye."), kDossiersTitle);
        return;
    }
    PositionneSousControle(&list, this, Saisie[kDossier]);
    QString line;
    // The dossier name is the part of the line before the first tab. It goes in as plain text and
    // is checked when the field is left; a cancelled list changes nothing.
    if (list.GetChoix(kDossiersTitle, line) > 0)
        Saisie[kDossier]->SetText(line.section(QLatin1Char('\t'), 0, 0).trimmed());
    Saisie[kDossier]->setFocus();
}

// The cell being edited is settled first, so its value is among the lines read from the grid.
// Every check comes before the first write, and each refusal leaves the form open on what has to
// be corrected.
void frmPrmPaye::save()
{
    if (grid_.cellHasFocus() && !grid_.TraitementLostFocus())
        return;
    AfficheEtat(QStringLiteral("Vérification des correspondances en cours ..."));
    const QList<CorrespondenceLine> lines = gridLines();
    const int refused = firstIncorrectCorrespondence(lines, dossier_.catalogue(), dossier_.withExtensions());
    AfficheEtat(QString());
    if (refused >= 0) {
        AfficheMessage(QStringLiteral("!#La rubrique '") + lines[refused].payrollCode.trimmed()
                           + QStringLiteral("' est incorrecte.@Veuillez la modifier."),
                       QStringLiteral("Correspondance incorrecte"));
        // The list counts from 0 and the grid from 1: a refusal at index 0 selects row 1.
        grid_.setCurLig(refused + 1);
        grid_.SetFocus();
        return;
    }
    if (const QString tooLong = payrollFolderTooLong(Saisie[kFolder]->Text()); !tooLong.isEmpty()) {
        DonneFocus(Saisie[kFolder]);
        AfficheMessage(tooLong, kMessageTitle);
        return;
    }
    AfficheEtat(QStringLiteral("Enregistrement en cours ..."));
    const PayrollLocation found = ChercheBasePaye(Saisie[kFolder]->Text(), Saisie[kDossier]->Text());
    PayrollSettings settings;
    settings.folder = Saisie[kFolder]->Text();
    settings.dossier = Saisie[kDossier]->Text();
    // Looked up again, so that the stored number belongs to the names being stored. `number_`
    // serves only when the dossier is not found.
    settings.number = found.dossierFound ? found.dossierNumber : number_;
    // The rows are written only after the settings have been. If either write fails, the form
    // stays open with its entries.
    if (writePayrollSettings(settings) != 0 || !saveCorrespondences(*companyDatabase(), lines)) {
        AfficheEtat(QString());
        return;
    }
    ChargeParametresSociete();
    AfficheEtat(QString());
    close();
}

void frmPrmPaye::prepareGrid()
{
    // Forces the layout to run now, so that the grid is set up on a picture that already has its
    // size.
    layout()->activate();
    using namespace grid::gridstyle;
    embedded_.setUp(grid_, this, Picture1, Saisie1, VScroll1,
                    {.host = this,
                     .database = companyDatabase().get(),
                     .type = QStringLiteral("ParamPaye2"),
                     .columns = QStringLiteral("Code@50//Libelle@200//CodePaye@100//"),
                     .style = CelluleSortie | CelluleEntree | Memoire | LignesFixes | SortieHaut,
                     .maxLines = 100});
}

// Row `i + 1` takes line `i`. Drawing is held off until all rows are in, and the last row is set
// to the number of lines, which is where `gridLines()` stops reading.
void frmPrmPaye::fillGrid()
{
    const QList<CorrespondenceLine> lines = readCorrespondences(*companyDatabase());
    grid_.setMajEcran(false);
    grid_.EffaceDonnee();
    for (int i = 0; i < lines.size(); ++i) {
        grid_.setDonneeL(i + 1, kCode, lines[i].code);
        grid_.setDonneeL(i + 1, kLibelle, lines[i].label);
        grid_.setDonneeL(i + 1, kCodePaye, lines[i].payrollCode);
    }
    grid_.setCurMaxLigne(int(lines.size()));
    grid_.setMajEcran(true);
    grid_.Refresh();
}

// Correspondences are entered only while a dossier can check them.
void frmPrmPaye::enableGrid(bool enabled)
{
    Picture1->setEnabled(enabled);
    Saisie1->setVisible(enabled);
}

// Keeps the grid's order without gaps, so index `i` is always row `i + 1`; `save()` relies on this
// to find a refused row.
QList<CorrespondenceLine> frmPrmPaye::gridLines()
{
    QList<CorrespondenceLine> lines;
    for (int i = 1; i <= grid_.CurMaxLigne(); ++i)
        lines.append({grid_.DonneeL(i, kCode).toString(), grid_.DonneeL(i, kLibelle).toString(),
                      grid_.DonneeL(i, kCodePaye).toString()});
    return lines;
}

bool frmPrmPaye::DescriptionColonne(const QString&, grid::Colonne& c, const QString& ident)
{
    const grid::ColumnRow* col = grid::findColumn(kColumns, ident);
    if (!col)
        return false;
    grid::describeColumn(c, *col);
    c.setTypeSaisie(0);
    // Only the payroll code can be typed. Code and label identify the row and are for display.
    c.setStyle(ident == kCodePaye ? grid::colstyle::Saisissable : grid::colstyle::Affichage);
    c.setLocalisation(grid::place::Grille);
    return true;
}

void frmPrmPaye::CelluleGotFocus(const QString&)
{
    // Taken whatever the column, as the payroll code is the only value that can change.
    // `CelluleLostFocus()` compares with it and puts it back after a refusal.
    cellOnEntry_ = grid_.Donnee(kCodePaye).toString();
    if (grid_.Curcol() != kCodePaye)
        AfficheEtat(QString());
    else if (dossier_.withExtensions())
        AfficheEtat(QStringLiteral("F4 : Liste des rubriques de paye - Shift-F4 : Liste des variables"));
    else
        AfficheEtat(QStringLiteral("F4 : Liste des rubriques de paye"));
}

// Returning false keeps the user in the cell. An unchanged code passes without a check here, even
// one the current dossier does not know; `save()` checks every row. An empty code is accepted,
// which removes the correspondence.
bool frmPrmPaye::CelluleLostFocus(const QString&)
{
    bool leave = true;
    guard(" (CellLF)", [&] {
        if (!grid::cellEntryAccepted(Saisie1)) {
            leave = false;
            return;
        }
        QString code = grid_.Donnee(kCodePaye).toString();
        if (code == cellOnEntry_)
            return;
        code = code.trimmed();
        if (!code.isEmpty()
            && VerifieRubriquePaye(dossier_.catalogue(), code, dossier_.withExtensions(), true).isEmpty()) {
            grid_.setDonnee(kCodePaye, cellOnEntry_);
            leave = false;
            return;
        }
        // The trimmed code is what stays in the grid: `" 12 "` becomes `"12"`. It also becomes the
        // new reference, so leaving the cell again does not repeat the check.
        grid_.setDonnee(kCodePaye, code);
        cellOnEntry_ = code;
    });
    return leave;
}

void frmPrmPaye::retourentete2(const QString&)
{
    Saisie[kDossier]->setFocus();
}

// Without extensions there are no variables to offer, so Shift-F4 opens the rubric list like F4.
void frmPrmPaye::searchInCell(bool shift)
{
    if (grid_.Curcol() != kCodePaye || !dossier_.isOpen())
        return;
    if (shift && dossier_.withExtensions())
        listVariables();
    else
        listRubrics();
}

// The list reads the dossier this window holds open: opened again by name
// it would meet the exclusive hold.
void frmPrmPaye::listRubrics()
{
    // Stays suspended after the list has been hidden; `release()` lifts it when the form closes.
    security::setSuspended(true);
    // A list kept from an earlier search is shown again instead of a second one being created.
    if (rubricList_) {
        OuvreFeuille(this, rubricList_);
        return;
    }
    lists::ListOptions options;
    options.database = dossier_.sharedDatabase();
    lists::OuvreListe(this, dossier_.withExtensions() ? QStringLiteral("PAYEEURO") : QStringLiteral("PAYE"), this,
                      QStringLiteral("Recherche"), options);
}

void frmPrmPaye::listVariables()
{
    lists::frmListe list(this);
    list.InitListe(nullptr, kVariablesTitle, false, false);
    list.setFixedWidth(win::twipsToPixels(6000));
    for (const PayrollVariable& v : VariablesPaye())
        list.AddListe(v.code + QLatin1Char('\t') + v.label);
    LitPositionFiche(&list, kVariablesPlace, false);
    QString line;
    const int chosen = list.GetChoix(kVariablesTitle, line);
    // The position is stored whether or not a variable was chosen.
    EcritPositionFiche(&list, kVariablesPlace);
    if (chosen > 0)
        putInCell(line.section(QLatin1Char('\t'), 0, 0));
    Saisie1->setFocus();
}

// Goes in as if typed: leaving the cell checks it.
void frmPrmPaye::putInCell(const QString& code)
{
    // Grid and entry box are both written so that they agree. `cellOnEntry_` is left alone on
    // purpose: the difference is what makes `CelluleLostFocus()` check the code.
    grid_.setDonnee(kCodePaye, code);
    Saisie1->SetText(code);
}

// An object of another type casts to null, which the other overload ignores.
void frmPrmPaye::FromZUVListe(QObject* fListe, const QString& typeListe, int indexBouton)
{
    FromZUVListe(qobject_cast<lists::frmZUVListe*>(fListe), typeListe, indexBouton);
}

// The list asks its owner as it closes: this time it is not kept.
void frmPrmPaye::dropRubricList()
{
    // While the flag is set, `FromZUVListe()` returns at once and does not store the closing list
    // again. The previous value is put back rather than false, so a nested call does not end the
    // outer one early.
    const bool dropping = std::exchange(droppingList_, true);
    lists::closeKeptList(rubricList_);
    droppingList_ = dropping;
}

// A negative button only records the list, so that it can be found again or dropped. Button 0
// takes the current record if it is valid and has an identifier. Any other button takes nothing,
// but hides the list in the same way.
void frmPrmPaye::FromZUVListe(lists::frmZUVListe* FListe, const QString&, int indexBouton)
{
    if (!FListe || droppingList_)
        return;
    rubricList_ = FListe;
    if (indexBouton < 0)
        return;
    guard(" (CellLF)", [&] {
        if (indexBouton == 0 && FListe->EnregValide()) {
            const QVariant id = FListe->GetID();
            if (!id.isNull())
                putInCell(id.toString());
        }
        // Marks the list to be kept before it is hidden, so the next F4 finds it ready in
        // `rubricList_`.
        FListe->setNoUnload(true);
        LibereFeuille(FListe);
        FListe->hide();
        Saisie1->setFocus();
    });
}

void frmPrmPaye::release()
{
    WaitCursor hourglass;
    AfficheEtat(QStringLiteral("Fermeture de la liaison en cours ..."));
    // Comes before the dossier is closed, because the list still reads its database.
    dropRubricList();
    dossier_.close();
    // A maximized or minimized window would store a size that is not its normal one, and a form
    // that failed to load has no grid layout worth keeping.
    if (windowState() == Qt::WindowNoState && loaded()) {
        grid_.StockerParametrage();
        EcritPositionFiche(this);
    }
    security::setSuspended(false);
    if (workRegistered_) {
        // Cleared before the call, so that a second pass through here cannot end the work twice.
        workRegistered_ = false;
        security::TravailExclusifEnCours(kRight);
    }
    if (instanceSlot() == this)
        instanceSlot() = nullptr;
    AfficheEtat(QString());
}
