/*
 * Shows the archives of a library as a tree and lets the user restore one, delete one or switch
 * library. Buttons, keys and double clicks meet in Bouton_Click, which leads to validate,
 * removeSelected or finish. The result gathers in answer_, and hiding the window ends the wait in
 * SaisieEdition, which then adds the library in use. library_ and path_ change together, so the
 * path field can be put back from path_ after a refusal. Replace mode has to be set before the
 * list is filled, because it filters the rows.
 */
#include "printing/archiveswindow/frmEdtRest.h"

#include "platform/files/Paths.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "printing/archives/ArchiveLibrary.h"
#include "printing/archives/ArchiveOutline.h"
#include "printing/archives/LibraryChecks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace printing::archives;

namespace {

const QString kTitle = QStringLiteral("Editions archivées");
const QString kRestoreTitle = QStringLiteral("Restauration d'édition(s)");
const QString kLibraryTitle = QStringLiteral("Bibliothèque de restauration");
// Each tree item carries a number under this role: the archive's own on a line, 0 on a group. A
// value above 0 is what marks a line that can be acted on.
constexpr int kNumeroRole = Qt::UserRole;

QWidget* panel(QWidget* parent, const QString& name, QLayout* layout)
{
    auto* p = new QWidget(parent);
    p->setObjectName(name);
    layout->setContentsMargins(0, 0, 0, 0);
    p->setLayout(layout);
    return p;
}

// The field is created without a parent; the layout it is added to gives it one once that layout
// belongs to a widget.
ctl::StdSais* field(const QString& name, const QString& format)
{
    auto* f = new ctl::StdSais;
    f->setObjectName(name);
    f->setEntryFormat(format);
    return f;
}

QLabel* label(const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text);
    l->setObjectName(QStringLiteral("lbl") + buddy->objectName());
    l->setBuddy(buddy);
    return l;
}

} // namespace

frmEdtRest::frmEdtRest(QWidget* parent) : forms::KeyedWindow(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmEdtRest"));
    setWindowTitle(kTitle);
    build();
    TestBoutons();
}

frmEdtRest::~frmEdtRest() = default;

void frmEdtRest::build()
{
    CheminBase = field(QStringLiteral("CheminBase"), QStringLiteral("A30000 RCH"));
    connect(CheminBase, &ctl::StdSais::searchRequested, this, [this] { handleErrors(kTitle, [&] { chooseLibrary(); }); });
    // Leaving the field is what applies a typed path. The handler also runs when nothing was
    // edited, and libraryLeft sorts that case out.
    connect(CheminBase, &ctl::StdSais::lostFocus, this, [this] { handleErrors(kTitle, [&] { libraryLeft(); }); });
    auto* library = new QHBoxLayout;
    library->addWidget(label(QStringLiteral("Bibliothèque:"), CheminBase));
    library->addWidget(CheminBase, 1);

    OutLine = new QTreeWidget(this);
    OutLine->setObjectName(QStringLiteral("OutLine"));
    OutLine->setHeaderHidden(true);
    OutLine->setColumnCount(1);
    OutLine->setMinimumSize(420, 260);
    connect(OutLine, &QTreeWidget::currentItemChanged, this, [this] { TestBoutons(); });
    // A double click on a group carries the number 0 and so does not validate.
    connect(OutLine, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->data(0, kNumeroRole).toInt() > 0)
            Bouton_Click(2);
    });

    saisSortie = new ctl::StdSais;
    saisSortie->setObjectName(QStringLiteral("saisSortie"));
    saisSortie->setTypeChamp(entry::TypeChoice);
    saisSortie->setFormat(QStringLiteral("&Ecran;&Imprimante Soignée;#F"));
    saisSortie->SetText(QStringLiteral("E"));
    SaisDebEdt = field(QStringLiteral("SaisDebEdt"), QStringLiteral("N4.0"));
    SaisDebEdt->SetText(QStringLiteral("1"));
    auto* output = new QHBoxLayout;
    output->addWidget(label(QStringLiteral("Type de sortie :"), saisSortie));
    output->addWidget(saisSortie, 1);
    output->addSpacing(12);
    output->addWidget(label(QStringLiteral("Débuter édition page :"), SaisDebEdt));
    output->addWidget(SaisDebEdt);
    panSortie = panel(this, QStringLiteral("panSortie"), output);

    saisExempl = field(QStringLiteral("saisExempl"), QStringLiteral("N2.0"));
    saisExempl->SetText(QStringLiteral("1"));
    auto* copies = new QHBoxLayout;
    copies->addWidget(label(QStringLiteral("Nbr Exemplaires:"), saisExempl));
    copies->addWidget(saisExempl);
    copies->addStretch();
    panExempl = panel(this, QStringLiteral("panExempl"), copies);

    const auto click = [this](int index) { Bouton_Click(index); };
    // The indexes match the cases of Bouton_Click. Slot 0 of the array stays null, so loops over
    // the buttons start at 1.
    Bouton[1] = ctl::boutonIndexe(QStringLiteral("&Annuler;Ech"), 1, this, click);
    Bouton[2] = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 2, this, click);
    Bouton[3] = ctl::boutonIndexe(QStringLiteral("&Supprimer;F3"), 3, this, click);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Bouton[3]);
    buttons->addStretch();
    buttons->addWidget(Bouton[2]);
    buttons->addWidget(Bouton[1]);
    // An auto-default button in a dialog can react to Enter, a key that handleKey gives its own
    // meaning in the outline.
    for (int i = 1; i <= 3; ++i)
        Bouton[size_t(i)]->setAutoDefault(false);

    auto* main = new QVBoxLayout(this);
    main->addLayout(library);
    main->addWidget(OutLine, 1);
    main->addWidget(panSortie);
    main->addWidget(panExempl);
    main->addLayout(buttons);

    // Comes last because findChildren sees only widgets that already have this window above them,
    // and the fields get their parent when the layouts are attached. A widget added after this
    // loop would not have its keys filtered.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// ---------------------------------------------------------------- opening

void frmEdtRest::load(const QString& path, std::shared_ptr<dao::Database> library)
{
    path_ = path;
    library_ = std::move(library);
    CheminBase->SetText(path_);
    // Back to the defaults: not validated, output E, one copy, first page 1. An answer from an
    // earlier use cannot leak into this one.
    answer_ = {};
    listArchives();
}

// Both replace fields are set before load, since listArchives reads them to filter the rows.
// Validation and the output panels are hidden because this mode ends through the third button. The
// window is prepared but not opened here, and nothing switches the mode off again.
int frmEdtRest::SupprimeParam(std::shared_ptr<dao::Database> library, int NumeroParam)
{
    replaceMode_ = true;
    replaceCopy_ = NumeroParam;
    Bouton[3]->setCaption(QStringLiteral("&Remplacer;F3"));
    Bouton[2]->hide();
    panSortie->hide();
    panExempl->hide();
    adjustSize();
    load(path_, std::move(library));
    return 0;
}

RestoreRequest::Answer frmEdtRest::SaisieEdition(const QString& BaseSauvegarde, std::shared_ptr<dao::Database> library)
{
    load(BaseSauvegarde, std::move(library));
    adjustSize();
    CentreFeuille(this);
    opened_ = true;
    OuvreFeuille(QApplication::activeWindow(), this, nullptr, kModeModal);
    // Copied before the window is released, because closeEvent clears the validated mark in
    // answer_.
    RestoreRequest::Answer answer = answer_;
    // Taken from the window and not from the arguments: the user may have opened another library
    // meanwhile. The answer holds its own share, so the reset below does not close the library
    // under the caller.
    answer.library = library_;
    answer.libraryPath = path_;
    LibereFeuille(this);
    opened_ = false;
    library_.reset();
    return answer;
}

// Groups a row shares with the row before it are reused; the others open
// under them, closed.
void frmEdtRest::listArchives()
{
    OutLine->clear();
    if (!library_)
        return;
    QStringList previous;
    // The chain of groups the last row was placed in, outermost first; it runs parallel to
    // previous.
    QList<QTreeWidgetItem*> open;
    for (const ArchiveEntry& e : printing::archives::listArchives(*library_, replaceMode_ ? replaceCopy_ : 0)) {
        const int kept = sharedGroups(previous, e.groups);
        // Going from groups A, B to A, C keeps 1 group: open shrinks to A, then C is created under
        // A and appended. With identical groups nothing is created and the line joins the same
        // parent.
        open = open.mid(0, kept);
        for (int g = kept; g < e.groups.size(); ++g) {
            auto* group = open.isEmpty() ? new QTreeWidgetItem(OutLine) : new QTreeWidgetItem(open.last());
            group->setText(0, e.groups[g]);
            group->setData(0, kNumeroRole, 0);
            open << group;
        }
        auto* line = open.isEmpty() ? new QTreeWidgetItem(OutLine) : new QTreeWidgetItem(open.last());
        line->setText(0, e.text);
        line->setData(0, kNumeroRole, e.numero);
        previous = e.groups;
    }
    OutLine->collapseAll();
    // The list was rebuilt, so the buttons are set again from the present selection.
    TestBoutons();
}

// ---------------------------------------------------------------- buttons

int frmEdtRest::selectedArchive() const
{
    // Gives 0 both when nothing is current and when a group is, so callers need a single test.
    const QTreeWidgetItem* item = OutLine->currentItem();
    return item ? item->data(0, kNumeroRole).toInt() : 0;
}

void frmEdtRest::TestBoutons()
{
    const bool line = selectedArchive() > 0;
    Bouton[2]->setEnabled(line);
    Bouton[3]->setEnabled(line);
}

// The common path for clicks and keys, so that the work of each button runs inside handleErrors
// whichever way it was started.
void frmEdtRest::Bouton_Click(int Index)
{
    handleErrors(kTitle, [&] {
        switch (Index) {
        case 1:
            finish(false);
            break;
        case 2:
            validate();
            break;
        case 3:
            removeSelected();
            break;
        default:
            break;
        }
    });
}

void frmEdtRest::validate()
{
    const int numero = selectedArchive();
    // Without an archive to restore the window closes unvalidated. The two failures further down
    // leave it open, so another line can be chosen.
    if (numero <= 0 || !library_) {
        AfficheMessage(QStringLiteral("!#Aucune édition ne peut être restaurée !"), kRestoreTitle);
        finish(false);
        return;
    }
    auto editions = openEditions(*library_);
    // The tree was filled earlier and the row may have gone since, so it is looked up again before
    // its fields are read.
    if (!seekNumero(*editions, numero)) {
        AfficheMessage(QStringLiteral("!#Impossible de restaurer cette édition.@Elle a été supprimée !"), kRestoreTitle);
        return;
    }
    const int copy = editions->Fields(QStringLiteral("NumeroParam")).Value().toInt();
    auto copies = openLayoutCopies(*library_);
    // The edition row only refers to its layout copy by number. Both must be present before the
    // answer is filled and validated.
    if (!seekNumero(*copies, copy)) {
        AfficheMessage(QStringLiteral("!#Impossible de retrouver le paramétrage associé@à cette édition !"),
                       kRestoreTitle);
        return;
    }
    answer_.edition = numero;
    answer_.layoutCopy = copy;
    const QString output = saisSortie->Text();
    // Reduced to one capital letter: a text starting with "i" gives I, and an empty field gives E.
    answer_.output = output.isEmpty() ? QLatin1Char('E') : output.at(0).toUpper();
    // Values below 1 are raised to 1, here and for the first page, so 0 copies becomes one.
    answer_.copies = std::max(1, int(saisExempl->valeur()));
    answer_.firstPage = std::max(1, int(SaisDebEdt->valeur()));
    finish(true);
}

void frmEdtRest::removeSelected()
{
    QTreeWidgetItem* item = OutLine->currentItem();
    const int numero = selectedArchive();
    if (!item || numero <= 0 || !library_)
        return;
    // Confirming is the second button, so any result other than 2 leaves the archive alone.
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous la suppression de l'archive : @") + item->text(0)
                           + QStringLiteral(" ?"),
                       kTitle, QStringLiteral("+-&Annuler;&Confirmer"))
        != 2)
        return;
    deleteArchive(*library_, numero);
    // In replace mode the deletion is the whole task: the window closes validated, and the answer
    // names the archive just removed and the layout copy whose archives were listed.
    if (replaceMode_) {
        answer_.edition = numero;
        answer_.layoutCopy = replaceCopy_;
        finish(true);
        return;
    }
    // Read before the delete, since the item cannot be asked afterwards. Deleting a tree item also
    // detaches it from its parent, which is what makes the child count below fall.
    QTreeWidgetItem* parent = item->parent();
    delete item;
    // The groups left without lines go with it.
    while (parent && parent->childCount() == 0) {
        // Removing the only line under A, B deletes B, then A if B was its only child; the climb
        // stops at the first group that still has children, or at the top.
        QTreeWidgetItem* up = parent->parent();
        delete parent;
        parent = up;
    }
    TestBoutons();
}

void frmEdtRest::finish(bool validated)
{
    // The mark is set before hiding, since hiding is what lets SaisieEdition go on and read the
    // answer.
    answer_.validated = validated;
    hide();
}

// ---------------------------------------------------------------- library

void frmEdtRest::chooseLibrary()
{
    OpenFileRequest request;
    request.initialFile = kDefaultLibrary;
    request.filter = QStringLiteral("Fichiers Fae|*.Fae");
    request.title = kLibraryTitle;
    for (;;) {
        const auto chosen = modal::Seam<OpenFileRequest>::ask(request);
        if (!chosen || chosen->isEmpty())
            return;
        if (isArchiveFile(*chosen)) {
            CheminBase->SetText(*chosen);
            // Goes through the same steps as a typed path, so existence and acceptance are checked
            // in one place.
            libraryLeft();
            return;
        }
        AfficheMessage(QStringLiteral("!#La bibliothèque d'archivage/restauration d'édition(s)@doit être de type Fae "
                                      "!@ Renouveler la sélection ?"),
                       QStringLiteral("Sélection bibliothèque de restauration d'édition(s)"));
    }
}

void frmEdtRest::libraryLeft()
{
    QString name = CheminBase->Text().trimmed();
    // Nothing to do when the path is the one in use. This also covers the focus leaving after a
    // successful change or after a refusal that put path_ back.
    if (name == path_)
        return;
    // "Ed" becomes "Ed.Fae"; another extension is refused and the field returns to the library in
    // use.
    if (QFileInfo(name).suffix().isEmpty()) {
        name += QStringLiteral(".Fae");
    } else if (!isArchiveFile(name)) {
        AfficheMessage(QStringLiteral("!#La bibliothèque d'archivage doit être@de format .Fae"), kLibraryTitle);
        CheminBase->SetText(path_);
        return;
    }
    // Checked before opening, so that a missing file gets its own message.
    if (!QFileInfo::exists(files::nativePath(name))) {
        AfficheMessage(QStringLiteral("!#La bibliothèque d'archivage n'existe pas !@Fichier") + name
                           + QStringLiteral(" non trouvé !"),
                       kLibraryTitle);
        CheminBase->SetText(path_);
        return;
    }
    if (!openLibrary(name))
        CheminBase->SetText(path_);
}

// A refused library leaves the one in use.
bool frmEdtRest::openLibrary(const QString& path)
{
    // Held in a local until accepted: the tree, library_ and path_ still describe the old library
    // if the check refuses or opening throws.
    std::shared_ptr<dao::Database> library = dao::OpenDatabase(path);
    if (!acceptedInWindow(*library))
        return false;
    library_ = std::move(library);
    path_ = path;
    CheminBase->SetText(path_);
    listArchives();
    return true;
}

// ---------------------------------------------------------------- keys and closing

bool frmEdtRest::handleKey(QKeyEvent* e, QObject* watched)
{
    // F4 opens the file dialog from the path field alone; elsewhere it falls through to the switch
    // and is left unhandled.
    if (e->key() == Qt::Key_F4 && watched == CheminBase) {
        handleErrors(kTitle, [&] { chooseLibrary(); });
        return true;
    }
    // Enter in the outline is consumed even when it does nothing, on a group or in replace mode,
    // so it goes no further.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && watched == OutLine) {
        if (selectedArchive() > 0 && !replaceMode_)
            Bouton_Click(2);
        return true;
    }
    switch (e->key()) {
    case Qt::Key_Escape:
        Bouton_Click(1);
        return true;
    case Qt::Key_F2:
        // Replace mode hides this button, and a hidden button can still be enabled, so both states
        // are tested. The third button is not hidden in either mode.
        if (Bouton[2]->isVisible() && Bouton[2]->isEnabled())
            Bouton_Click(2);
        return true;
    case Qt::Key_F3:
        if (Bouton[3]->isEnabled())
            Bouton_Click(3);
        return true;
    case Qt::Key_F1:
        modal::openHelp(0);
        return true;
    default:
        return false;
    }
}

void frmEdtRest::closeEvent(QCloseEvent* event)
{
    // Closing by the window frame bypasses finish, so it has to count as a cancel here.
    answer_.validated = false;
    event->accept();
}
