/*
 * Lets the user pick a print layout, with an outline of edition types on the left and the layouts
 * of the current type on the right. choose sets the mode, rebuilds the outline and runs the
 * dialog; moving in the outline refills the list, and Bouton_Click serves the four buttons and
 * their keys. mode_ steers the rest: "0" adds import and export, "2" reads from the library and
 * "3" deletes. When the dialog ends, tag_ holds the answer as type, number and name, separated by
 * semicolons.
 */
#include "printing/designerwindow/frmListeParam.h"

#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "platform/ctl/StdBout.h"
#include "printing/designer/DesignerState.h"
#include "printing/layoutchoice/LayoutLines.h"
#include "printing/layouts/HeadingsFile.h"
#include "printing/layouts/LayoutStore.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace printing;

namespace {

// Holds the type code of an outline item. Folders have none, and that is how the two are told
// apart.
constexpr int kTypeRole = Qt::UserRole;

} // namespace

frmListeParam::frmListeParam(dao::Database* layouts, const QString& headingsPath, QWidget* parent)
    : QDialog(parent), layouts_(layouts), headingsPath_(headingsPath)
{
    setObjectName(QStringLiteral("frmListeParam"));
    setWindowTitle(QStringLiteral("Ouvrir"));
    OutLine = new QTreeWidget;
    OutLine->setObjectName(QStringLiteral("OutLine"));
    OutLine->setHeaderHidden(true);
    OutLine->installEventFilter(this);
    lst = new QListWidget;
    lst->setObjectName(QStringLiteral("lst"));
    lst->installEventFilter(this);

    // One handler for all four: 0 cancels, 1 validates, 2 imports, 3 exports. These indexes also
    // order the Bouton array, not the buttons' places on screen.
    const auto click = [this](int index) { Bouton_Click(index); };
    Bouton[0] = ctl::boutonIndexe(QStringLiteral("&Annuler;Ech"), 0, this, click);
    Bouton[1] = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 1, this, click);
    Bouton[2] = ctl::boutonIndexe(QStringLiteral("&Importer;F6"), 2, this, click);
    Bouton[3] = ctl::boutonIndexe(QStringLiteral("&Exporter;F7"), 3, this, click);
    Bouton[2]->setToolTip(QStringLiteral("Importer un paramétrage"));
    Bouton[3]->setToolTip(QStringLiteral("Exporter un paramétrage"));
    for (ctl::StdBout* b : Bouton)
        b->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Type :")));
    left->addWidget(OutLine);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Paramétrages :")));
    right->addWidget(lst);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Bouton[2]);
    buttons->addWidget(Bouton[3]);
    buttons->addStretch();
    buttons->addWidget(Bouton[1]);
    buttons->addWidget(Bouton[0]);
    auto* main = new QVBoxLayout(this);
    main->addLayout(lists);
    main->addLayout(buttons);
    resize(620, 380);

    connect(OutLine, &QTreeWidget::currentItemChanged, this, [this] { fillList(); });
    connect(OutLine, &QTreeWidget::itemDoubleClicked, this,
            [](QTreeWidgetItem* item) { item->setExpanded(!item->isExpanded()); });
    connect(lst, &QListWidget::itemClicked, this, [this] { lineClicked(); });
    connect(lst, &QListWidget::itemDoubleClicked, this, [this] {
        if (Bouton[1]->isEnabled())
            Bouton_Click(1);
    });
}

void frmListeParam::InitRcsImport(dao::Database* library) { library_ = library; }

// Layouts are read and deleted through this, so one test of the mode decides the database. Mode
// "2" falls back to the dialog's own layouts while no library is set.
dao::Database* frmListeParam::source() const { return mode_ == QLatin1String("2") && library_ ? library_ : layouts_; }

void frmListeParam::choose(const QString& mode, const QString& validate)
{
    mode_ = mode;
    // tag_ holds the mode until Bouton_Click replaces it with the answer.
    tag_ = mode;
    setWindowTitle(mode == QLatin1String("3")   ? QStringLiteral("Supprimer")
                   : mode == QLatin1String("2") ? QStringLiteral("Importer")
                                                : QStringLiteral("Ouvrir"));
    Bouton[1]->setCaption(validate);
    const bool outside = mode == QLatin1String("0");
    Bouton[2]->setVisible(outside);
    Bouton[3]->setVisible(outside);
    // Needs mode_ already set, as both the pruning and the list depend on it.
    buildOutline();
    OutLine->setFocus();
    // Runs until Bouton_Click calls done(); the answer is left in tag_ and not returned.
    exec();
}

void frmListeParam::buildOutline()
{
    // Without this, currentItemChanged could run fillList, with its database reads, on a
    // half-built tree.
    OutLine->blockSignals(true);
    OutLine->clear();
    QList<QTreeWidgetItem*> parents; // the open group at each depth
    QList<int> depths;
    const QIcon leaf = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    for (const OutlineEntry& e : readOutline(headingsPath_)) {
        // Closes the folders that are as deep as this entry or deeper, which leaves its parent
        // last. With folders open at depths 0, 1 and 2, an entry of depth 1 drops the last two and
        // goes under the one at depth 0. Both lists must shrink together.
        while (!depths.isEmpty() && depths.last() >= e.depth) {
            depths.removeLast();
            parents.removeLast();
        }
        auto* item = parents.isEmpty() ? new QTreeWidgetItem(OutLine) : new QTreeWidgetItem(parents.last());
        // A leading ":" marks an edition type: ": abc" gives the code ABC, shown by its label or,
        // without one, by the code itself. It is not added to `parents`, so nothing can nest under
        // it.
        if (e.text.startsWith(QLatin1Char(':'))) {
            const QString code = e.text.mid(1).trimmed().toUpper();
            const QString label = lookupEditionType(headingsPath_, code).label;
            item->setText(0, label.isEmpty() ? code : label);
            item->setData(0, kTypeRole, code);
            item->setIcon(0, leaf);
            continue;
        }
        // A leading "+" marks a folder that starts open; the sign is not shown.
        const bool expanded = e.text.startsWith(QLatin1Char('+'));
        item->setText(0, expanded ? e.text.mid(1).trimmed() : e.text);
        item->setIcon(0, folder);
        item->setExpanded(expanded);
        parents << item;
        depths << e.depth;
    }
    if (mode_ == QLatin1String("2")) {
        // A library offers only the types it holds layouts of.
        std::function<bool(QTreeWidgetItem*)> prune = [&](QTreeWidgetItem* item) {
            const QString code = item->data(0, kTypeRole).toString();
            if (!code.isEmpty())
                return !layoutLines(source(), code).isEmpty();
            // Goes backwards because taking a child shifts the indexes after it. takeChild only
            // detaches the item, so it has to be deleted here.
            for (int i = item->childCount() - 1; i >= 0; --i)
                if (!prune(item->child(i)))
                    delete item->takeChild(i);
            // Judged after the children are pruned, so a folder whose subfolders all went is
            // removed as well.
            return item->childCount() > 0;
        };
        for (int i = OutLine->topLevelItemCount() - 1; i >= 0; --i)
            if (!prune(OutLine->topLevelItem(i)))
                delete OutLine->takeTopLevelItem(i);
    }
    OutLine->blockSignals(false);
    if (OutLine->topLevelItemCount() > 0)
        OutLine->setCurrentItem(OutLine->topLevelItem(0));
    // Called directly too, since an empty outline sends no currentItemChanged and the list would
    // keep the lines of an earlier run.
    fillList();
}

QString frmListeParam::selectedType() const
{
    const QTreeWidgetItem* item = OutLine->currentItem();
    // Empty for a folder as well as for no current item, so callers need a single test.
    return item ? item->data(0, kTypeRole).toString() : QString();
}

void frmListeParam::fillList()
{
    lst->clear();
    const QString type = selectedType();
    if (type.isEmpty()) {
        Bouton[1]->setEnabled(false);
        return;
    }
    // Only mode "0" gets the reserved line, stored under number 0, and only while
    // hasRoomForAnother agrees. A type without a record is taken to have a limit of 99.
    if (mode_ == QLatin1String("0")) {
        const std::optional<EditionType> record = readEditionType(headingsPath_, type);
        if (designer::hasRoomForAnother(source(), type, record ? record->limit : 99)) {
            auto* reserved = new QListWidgetItem(designer::kReservedName, lst);
            reserved->setData(Qt::UserRole, 0);
        }
    }
    for (const LayoutLine& line : layoutLines(source(), type)) {
        auto* item = new QListWidgetItem(line.text, lst);
        item->setData(Qt::UserRole, line.number);
    }
    // An existing layout is preferred as the first choice: the reserved line plus two layouts
    // selects row 1, the reserved line alone selects row 0.
    const bool reservedFirst = lst->count() > 0 && lst->item(0)->data(Qt::UserRole).toInt() == 0;
    if (lst->count() > 0)
        lst->setCurrentRow(reservedFirst && lst->count() > 1 ? 1 : 0);
    // setCurrentRow sends no itemClicked, so for deletion the line just selected is checked by
    // hand.
    if (mode_ == QLatin1String("3"))
        lineClicked();
    else
        Bouton[1]->setEnabled(lst->count() > 0);
}

// In deletion mode, enables the validate button only for a layout marked modifiable. No line, or a
// layout that cannot be read, leaves it disabled.
void frmListeParam::lineClicked()
{
    if (mode_ != QLatin1String("3"))
        return;
    const QListWidgetItem* item = lst->currentItem();
    bool modifiable = false;
    if (item) {
        const auto layout = readLayout(source(), selectedType(), item->data(Qt::UserRole).toInt());
        modifiable = layout && layout->modifiable;
    }
    Bouton[1]->setEnabled(modifiable);
}

void frmListeParam::Bouton_Click(int index)
{
    const QListWidgetItem* line = lst->currentItem();
    const QString type = selectedType();
    switch (index) {
    case 2:
    case 3:
        if (index == 3 && (!line || lst->currentRow() == 0)) {
            AfficheMessage(QStringLiteral("!#Sélectionnez d'abord un paramétrage."),
                           QStringLiteral("Export de paramétrage"));
            return;
        }
        // Import goes out as 0 with no layout number, export as 1 with the line's number. The
        // dialog stays open in both cases, and nothing happens while importExport is not set.
        if (importExport)
            importExport(index == 2 ? 0 : 1, type, index == 3 ? line->data(Qt::UserRole).toInt() : 0);
        return;
    case 1:
        if (!line) {
            AfficheMessage(QStringLiteral("!#Sélectionnez d'abord un paramétrage."), QStringLiteral("Erreur"));
            return;
        }
        if (mode_ == QLatin1String("3")) {
            const QString text = line->text();
            // Keeps what follows the first ". " for the question: in "3. Facture" it stands at 1,
            // and mid(3) leaves "Facture".
            const QString name = text.mid(text.indexOf(QStringLiteral(". ")) + 2).trimmed();
            if (AfficheMessage(QStringLiteral("!#Confirmez la suppression du@paramétrage \"") + name + QStringLiteral("\"."),
                               QStringLiteral("Suppression"), QStringLiteral("&Oui;+-&Non"))
                == 1) {
                deleteLayout(source(), type, line->data(Qt::UserRole).toInt());
                // The dialog stays open after a deletion; refilling also selects a line again and
                // resets the validate button.
                fillList();
            }
            return;
        }
        break;
    default:
        break;
    }
    // Built when cancelling too, but the name is added only on validation. For type FAC and line
    // "5. Facture", validating gives "FAC;5;Facture" and cancelling "FAC;5;"; with no line it is
    // "FAC;;".
    tag_ = type + QLatin1Char(';');
    if (line)
        tag_ += QString::number(line->data(Qt::UserRole).toInt());
    tag_ += QLatin1Char(';');
    if (index == 1 && line) {
        QString text = line->text();
        // The name follows ". " or, failing that, ") "; a text with neither is kept whole.
        qsizetype cut = text.indexOf(QStringLiteral(". "));
        if (cut < 0)
            cut = text.indexOf(QStringLiteral(") "));
        tag_ += (cut < 0 ? text : text.mid(cut + 2)).trimmed();
    }
    hide();
    // Lets exec return in choose, so tag_ has to be complete by now.
    done(index == 1 ? QDialog::Accepted : QDialog::Rejected);
}

// Sees the keys of both lists before they do: Enter validates from the layouts, Left and Right
// pass between the two lists, and Enter or Space opens and closes a folder.
bool frmListeParam::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (watched == lst && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            if (Bouton[1]->isEnabled())
                Bouton_Click(1);
            // Consumed even when the validate button is disabled, so Enter does not travel on to
            // the dialog.
            return true;
        }
        if (watched == lst && e->key() == Qt::Key_Left) {
            OutLine->setFocus();
            return true;
        }
        // Right moves to the layouts only from a type. On a folder it is left to the tree, which
        // expands it.
        if (watched == OutLine && e->key() == Qt::Key_Right && selectedType().size() > 0) {
            lst->setFocus();
            return true;
        }
        if (watched == OutLine && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Space)) {
            if (QTreeWidgetItem* item = OutLine->currentItem(); item && item->childCount() > 0)
                item->setExpanded(!item->isExpanded());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmListeParam::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        // Used in place of QDialog's own handling of Escape, which would reject without filling
        // tag_.
        Bouton_Click(0);
        return;
    case Qt::Key_F1:
        modal::openHelp(mode_ == QLatin1String("3") ? 960000008 : 960000001);
        return;
    case Qt::Key_F2:
        // The key obeys the button's state, as a click would; otherwise F2 could confirm the
        // deletion of a layout that is not modifiable.
        if (Bouton[1]->isEnabled())
            Bouton_Click(1);
        return;
    case Qt::Key_F6:
    case Qt::Key_F7: {
        ctl::StdBout* b = Bouton[e->key() == Qt::Key_F6 ? 2 : 3];
        // These two buttons are hidden outside mode "0", and their keys then do nothing.
        if (b->isVisible())
            Bouton_Click(e->key() == Qt::Key_F6 ? 2 : 3);
        return;
    }
    default:
        QDialog::keyPressEvent(e);
    }
}

void frmListeParam::closeEvent(QCloseEvent* event)
{
    // Closing the window counts as cancelling: the event is refused and Bouton_Click ends the
    // dialog, so tag_ is filled on this path as well.
    event->ignore();
    Bouton_Click(0);
}
