/*
 * Shows the saved views of one list type and carries out the user's choice among them. Each line
 * carries its view's id, and editing or copying reads the stored view again by that id. After a
 * change AlimenteListe refills the box, then lineSelected sets the buttons and the check box for
 * the current line. Buttons, double click and keys all go through press, which checks that the
 * action is allowed. The database must be set before setTypeVue, which fills the box at once.
 */
#include "lists/window/frmListeVues.h"

#include "core/forms/FormOpening.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/NotAvailable.h"
#include "core/system/ContexteAide.h"
#include "lists/engine/ListEngine.h"
#include "lists/window/DialogKeys.h"
#include "lists/window/QueryEditorEntry.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/dao/Database.h"
#include "platform/runtime/RuntimeError.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace lists {

namespace {

constexpr int kHelpTopic = 13;

// The dialog's handlers skip the operation on a run-time error.
template <class Body>
void ignoringErrors(Body&& body)
{
    // Only RuntimeError is swallowed; any other exception passes through to the caller.
    try {
        body();
    } catch (const runtime::RuntimeError&) {
        // Skipped, as the user sees it: nothing changes.
    }
}

QString tableCaption(dao::Database* db, const QString& table)
{
    QString caption;
    // A missing property raises an error, which leaves the caption empty; missing and empty
    // captions therefore both fall back to the table's name.
    ignoringErrors([&] { caption = db->TableDefs()[table].Properties()[QStringLiteral("NomClair")].Value().toString(); });
    return caption.isEmpty() ? table : caption;
}

QString withoutPrefix(const QString& text, const QString& prefix)
{
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

} // namespace

frmListeVues::frmListeVues(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmListeVues"));
    // Closing also deletes the window, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("HelpContext", ContexteAide(kHelpTopic));
    lstVues_ = new QListWidget(this);
    lstVues_->setObjectName(QStringLiteral("lstVues"));
    chkDefaut_ = new QCheckBox(QStringLiteral("&Vue initiale"), this);
    chkDefaut_->setObjectName(QStringLiteral("chkDéfaut"));
    const QStringList captions = {QStringLiteral("&Nouveau"), QStringLiteral("&Modifier"), QStringLiteral("&Supprimer"),
                                  QStringLiteral("&Copier"), QStringLiteral("&Quitter"), QStringLiteral("&Activer la vue;Entrée")};
    // The position in captions becomes the Button value given to press, so both must keep the same
    // order.
    for (int i = 0; i < 6; ++i) {
        buttons_[i] = ctl::boutonIndexe(captions[i], i, this, [this](int index) { press(Button(index)); });
        buttons_[i]->setAutoDefault(false);
    }
    auto* side = new QVBoxLayout;
    for (int i = New; i <= Copy; ++i)
        side->addWidget(buttons_[i]);
    side->addWidget(chkDefaut_);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(lstVues_, 1);
    top->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buttons_[Activate]);
    bottom->addStretch();
    bottom->addWidget(buttons_[Quit]);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addLayout(bottom);
    // Without the layout right only the choice of a view is left.
    if (layoutsLocked()) {
        // press refuses a hidden button, so hiding these also shuts off their keyboard access.
        for (int i = New; i <= Copy; ++i)
            buttons_[i]->hide();
        chkDefaut_->hide();
    }
    // filling_ silences the row changes caused by clearing and refilling, which would otherwise
    // read views from a half-built list.
    connect(lstVues_, &QListWidget::currentRowChanged, this, [this] {
        if (!filling_)
            ignoringErrors([this] { lineSelected(); });
    });
    connect(lstVues_, &QListWidget::itemDoubleClicked, this, [this] { press(Activate); });
    // clicked is sent for the user's action and not for setChecked, so lineSelected can show the
    // stored flag without writing it back.
    connect(chkDefaut_, &QCheckBox::clicked, this, [this](bool on) { ignoringErrors([this, on] { initialViewTicked(on); }); });
    resize(420, 260);
}

frmListeVues::~frmListeVues() = default;

void frmListeVues::setTypeVue(const QString& typeVue)
{
    typeVue_ = typeVue;
    ignoringErrors([this] { AlimenteListe(); });
}

void frmListeVues::AlimenteListe()
{
    // The selection is kept by position, not by id. With three lines, deleting row 1 selects the
    // line that moved up into it; deleting row 2 leaves two lines, so row 0 is selected.
    const int kept = qMax(0, lstVues_->currentRow());
    filling_ = true;
    lstVues_->clear();
    const QList<ViewLine> lines = viewLines(db_.get(), typeVue_);
    for (const ViewLine& line : lines) {
        auto* item = new QListWidgetItem(line.text, lstVues_);
        item->setData(Qt::UserRole, line.id);
    }
    filling_ = false;
    // Also true for an empty list, where lineSelected returns early and the buttons stay enabled;
    // press then reports that nothing is selected.
    const bool several = lstVues_->count() != 1;
    buttons_[Modify]->setEnabled(several);
    buttons_[Delete]->setEnabled(several);
    if (lstVues_->count() > 0)
        lstVues_->setCurrentRow(kept < lstVues_->count() ? kept : 0);
    // Called directly because setCurrentRow sends its signal only when the row changes, and the
    // signal is not enough to refresh the buttons and check box.
    lineSelected();
}

void frmListeVues::selectView(const QString& nom)
{
    // Compares the name taken out of the line's text, not the whole text. Without a match the
    // selection stays as it is.
    for (int i = 0; i < lstVues_->count(); ++i)
        if (viewLineName(lstVues_->item(i)->text()) == nom) {
            lstVues_->setCurrentRow(i);
            return;
        }
}

qint32 frmListeVues::selectedId() const
{
    const QListWidgetItem* item = lstVues_->currentItem();
    // -1 stands for no current line.
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void frmListeVues::lineSelected()
{
    if (!lstVues_->currentItem())
        return;
    const SavedView row = readView(db_.get(), typeVue_, selectedId());
    // A view that can no longer be read leaves the buttons and check box as they were.
    if (!row.found)
        return;
    // A list type with its standard view alone keeps it.
    const bool changeable = row.modifiable && lstVues_->count() > 1;
    buttons_[Modify]->setEnabled(changeable);
    buttons_[Delete]->setEnabled(changeable);
    chkDefaut_->setChecked(row.defaut);
}

void frmListeVues::initialViewTicked(bool on)
{
    if (on && lstVues_->currentItem()) {
        QList<qint32> ids;
        for (int i = 0; i < lstVues_->count(); ++i)
            ids << lstVues_->item(i)->data(Qt::UserRole).toInt();
        markInitialView(db_.get(), ids, selectedId());
    }
    // Unticked: the refilled list shows the stored flag again.
    AlimenteListe();
}

void frmListeVues::press(Button b)
{
    // isHidden rather than !isVisible: a button that was not hidden itself still counts as
    // available while its window is not yet shown.
    if (buttons_[b]->isHidden() || !buttons_[b]->isEnabled())
        return;
    ignoringErrors([this, b] {
        // The handlers for changing and deleting use the current item without testing it, so this
        // check must come before the switch. New and Quit need no line.
        if (!lstVues_->currentItem() && b != New && b != Quit) {
            AfficheMessage(QStringLiteral("!#Aucune liste n'est sélectionnée !"), windowTitle());
            return;
        }
        switch (b) {
        case New: edit(false); break;
        case Modify: edit(true); break;
        case Delete: removeView(); break;
        case Copy: copyView(); break;
        case Quit: close(); break;
        case Activate: ActiveVue(); break;
        }
    });
}

void frmListeVues::edit(bool modification)
{
    // For a new view the row stays at its defaults, so the editor opens with that row's query and
    // an empty name.
    const SavedView row = modification ? readView(db_.get(), typeVue_, selectedId()) : SavedView();
    if (modification && !row.found)
        return;
    QueryEditorRequest request;
    request.db = db_.get();
    request.table = table_;
    request.champsId = champsId_;
    request.nomSql = modification ? viewLineName(lstVues_->currentItem()->text()) : QString();
    request.sql = row.sql;
    PendingView pending;
    pending.table = table_;
    pending.typeVue = typeVue_;
    // The id and stored name are filled in only for a change; a new view leaves them at their
    // defaults.
    if (modification) {
        pending.id = row.id;
        pending.storedName = row.nom;
    }
    // Asks again until the user cancels or UpdateVue accepts the view. No answer at all, unlike a
    // cancelled one, is reported as not available.
    for (;;) {
        const auto answer = modal::Seam<QueryEditorRequest>::ask(request);
        if (!answer) {
            AfficheNonDisponible(windowTitle());
            return;
        }
        if (!answer->validated)
            return;
        // Taken afresh from the stored row on each pass, so column changes from a refused attempt
        // do not carry over into the next.
        pending.layout = row;
        if (modification)
            adaptColumnLists(pending.layout, answer->modeSql, answer->sql != row.sql, answer->shownColumns);
        if (UpdateVue(db_.get(), pending, answer->nom, true, answer->sql)) {
            AlimenteListe();
            return;
        }
        // Shown again as it was left.
        request.nomSql = answer->nom;
        request.sql = answer->sql;
    }
}

void frmListeVues::removeView()
{
    const QString name = viewLineName(lstVues_->currentItem()->text());
    // Answer 1 is the first button, Oui; any other answer keeps the view.
    if (AfficheMessage(QStringLiteral("?#Supprimer la vue \"") + name + QStringLiteral("\" ?"), QStringLiteral("Suppression"),
                       QStringLiteral("&Oui;+-&Non"))
        == 1)
        deleteView(db_.get(), selectedId());
    AlimenteListe();
}

void frmListeVues::copyView()
{
    const SavedView row = readView(db_.get(), typeVue_, selectedId());
    if (!row.found)
        return;
    PendingView pending;
    pending.table = table_;
    pending.typeVue = typeVue_;
    pending.layout = row;
    // The stored name of the standard view is replaced by a readable one before copyName derives
    // the copy's name, within the size the database allows.
    const QString name = row.nom == kStandardViewName ? QStringLiteral("Standard") : row.nom;
    if (UpdateVue(db_.get(), pending, copyName(name, viewNameSize(db_.get())), true, row.sql))
        AlimenteListe();
}

void frmListeVues::ActiveVue()
{
    // liste_ is a QPointer and turns null if the list window is destroyed while this dialog is
    // open.
    if (!lstVues_->currentItem() || !liste_)
        return;
    // The dialog stays open when the list cannot take the view.
    if (liste_->SetVue(selectedId()))
        close();
}

void frmListeVues::keyPressEvent(QKeyEvent* e)
{
    // The key is consumed even when deleting is not possible, so it goes no further.
    if (e->key() == Qt::Key_Delete) {
        if (buttons_[Delete]->isVisible() && buttons_[Delete]->isEnabled())
            press(Delete);
        return;
    }
    if (!handleDialogKey(this, e, {[this] { press(Quit); }, [this] { press(Activate); }}))
        QWidget::keyPressEvent(e);
}

void frmListeVues::closeEvent(QCloseEvent* e)
{
    LibereFeuille(this);
    QWidget::closeEvent(e);
}

frmListeVues* openViewsDialog(frmZUVListe* liste)
{
    // The list's own settings are saved first, so the dialog reads stored views that are up to
    // date.
    liste->EnregPropListe();
    auto* dialog = new frmListeVues;
    dialog->setWindowTitle(liste->GetTitre() + QStringLiteral(" : liste des vues"));
    dialog->setDb(liste->GetDb());
    dialog->setTable(liste->GetTable());
    dialog->setChampsID(liste->engine().keyFields());
    dialog->setInstanceListe(liste);
    // Fills the box, so it must follow setDb and precede selectView, which searches the lines.
    dialog->setTypeVue(liste->GetType());
    // Strips the window title down to the view name. With table caption "Clients" and list title
    // "Actifs", "Clients : Actifs : Nord" becomes "Actifs : Nord", then "Nord". If caption and
    // title are the same and appear once, the second step finds nothing to remove.
    const QString caption = withoutPrefix(
        withoutPrefix(liste->windowTitle(), tableCaption(liste->GetDb().get(), liste->GetTable()) + QStringLiteral(" : ")),
        liste->GetTitre() + QStringLiteral(" : "));
    dialog->selectView(caption);
    // Both are top-level windows, so the list's geometry and this move share screen coordinates.
    dialog->move(liste->geometry().center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    OuvreFeuille(liste, dialog);
    return dialog;
}

} // namespace lists
