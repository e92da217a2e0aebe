/*
 * Shows groups of data entries in a two-level tree and lets the user drag an entry out of it. The
 * tree mirrors groups_ by position, and that is how a line leads back to its entry. Presses, moves
 * and releases are caught on the tree's viewport, which turns them into drag signals and leaves
 * plain clicks to the tree. Switching between display texts and names rewrites the labels without
 * rebuilding the lines.
 */
#include "printing/designerwindow/DataPanel.h"

#include "printing/designer/Statistics.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace printing::designer;

namespace {

const QString kTitle = QStringLiteral("Données");
const QString kTitleReferences = QStringLiteral("Données (références)");

} // namespace

DataPanel::DataPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("panRubriques"));
    lblTitre = new QLabel;
    // Room for the longer title from the start: switching modes moves nothing.
    lblTitre->setMinimumWidth(lblTitre->fontMetrics().horizontalAdvance(kTitleReferences));
    btnData = new QToolButton;
    btnData->setObjectName(QStringLiteral("btnData"));
    btnData->setText(QStringLiteral("Réf."));
    btnData->setToolTip(QStringLiteral("Passage Nom en clair/Nom du champs"));
    btnData->setCheckable(true);
    // setReferences() also sets this button, but the loop ends at once: the nested call finds the
    // button already in the wanted state.
    connect(btnData, &QToolButton::toggled, this, [this](bool on) { setReferences(on); });
    btnStats = new QToolButton;
    btnStats->setObjectName(QStringLiteral("btnStats"));
    btnStats->setText(QStringLiteral("Stat."));
    btnStats->setToolTip(QStringLiteral("Fonctions Statistiques"));
    btnStats->setEnabled(false);
    btnStats->setPopupMode(QToolButton::InstantPopup);
    mnuStats = new QMenu(QStringLiteral("Stats"), this);
    // The flag is copied into the lambda under its own name because a structured binding can't be
    // captured directly before C++20.
    for (const auto& [flag, text] : statisticChoices())
        mnuStats->addAction(text, this, [this, flag = flag] { emit statisticChosen(flag); });
    btnStats->setMenu(mnuStats);
    tvw = new QTreeWidget;
    tvw->setObjectName(QStringLiteral("tvwRubriques"));
    tvw->setHeaderHidden(true);
    tvw->setColumnCount(1);
    // A scroll area receives its mouse events on the viewport, so a filter on the tree itself
    // would miss them.
    tvw->viewport()->installEventFilter(this);
    connect(tvw, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* line) { emit currentEntryChanged(entryOf(line)); });
    auto* head = new QHBoxLayout;
    head->addWidget(lblTitre, 1);
    head->addWidget(btnStats);
    head->addWidget(btnData);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 2);
    main->addLayout(head);
    main->addWidget(tvw);
    relabel();
}

void DataPanel::setGroups(const QList<DataGroup>& groups)
{
    // isVisibleTo() tells whether the panel would show along with its parent. isVisible() would be
    // false while the window is still closed, and the panel would then stay hidden after the
    // rebuild.
    const bool shown = isVisibleTo(parentWidget());
    setVisible(false);
    groups_ = groups;
    // The pressed line is deleted by clear() below, so a drag in progress has to be forgotten.
    pressed_ = nullptr;
    dragging_ = false;
    tvw->clear();
    // Lines are added in the order of groups_ and its entries. entryOf() and relabel() count on
    // equal positions, so sorting or filtering the tree would pair lines with the wrong entries.
    for (const DataGroup& g : groups_) {
        auto* group = new QTreeWidgetItem(tvw);
        group->setData(0, NameRole, g.name);
        for (const DataEntry& e : g.entries) {
            auto* line = new QTreeWidgetItem(group);
            line->setData(0, KindRole, e.kind);
            line->setData(0, NameRole, e.name);
            line->setData(0, ObjectRole, e.object);
            line->setData(0, HeadingRole, e.heading);
            line->setData(0, FormatRole, e.format);
        }
    }
    relabel();
    setVisible(shown);
}

// Finds the entry by position: the third line under the second group is groups_[1].entries[2]. The
// pointer leads into groups_ and is good only until the next setGroups().
const DataEntry* DataPanel::entryOf(const QTreeWidgetItem* line) const
{
    if (!line || !line->parent())
        return nullptr;
    const int g = tvw->indexOfTopLevelItem(line->parent());
    const int e = line->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(line));
    if (g < 0 || g >= groups_.size() || e < 0 || e >= groups_[g].entries.size())
        return nullptr;
    return &groups_[g].entries[e];
}

// The tree keeps the pointer from the press to the release, so the whole
// drag is seen here, wherever the entry is let go.
bool DataPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != tvw->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QTreeWidgetItem* line = tvw->itemAt(e->position().toPoint());
        // Only a left press on an entry can begin a drag; a group's line or empty space leaves
        // pressed_ null.
        pressed_ = e->button() == Qt::LeftButton && entryOf(line) ? line : nullptr;
        pressedAt_ = e->position().toPoint();
        dragging_ = false;
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The distance is the sum of both directions: with a threshold of 10, a move of 6 across
        // and 4 down starts the drag. dragging_ then keeps the start signal from being sent again.
        if (pressed_ && !dragging_ && (e->buttons() & Qt::LeftButton)
            && (e->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
            dragging_ = true;
            tvw->viewport()->setCursor(Qt::DragCopyCursor);
            emit entryDragStarted();
        }
        // The tree's own selection by dragging would follow the pointer.
        if (dragging_)
            return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            break;
        const bool dropped = dragging_;
        const DataEntry* entry = entryOf(pressed_);
        // The entry is copied and the drag state cleared before the signal, since a slot that
        // calls setGroups() would destroy the original.
        const DataEntry placed = entry ? *entry : DataEntry{};
        pressed_ = nullptr;
        dragging_ = false;
        if (dropped) {
            tvw->viewport()->unsetCursor();
            if (entry)
                emit entryDropped(placed, e->globalPosition().toPoint());
            // The tree doesn't see the release that ends a drag; a release without one goes on to
            // it as a normal click.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void DataPanel::setReferences(bool on)
{
    references_ = on;
    if (btnData->isChecked() != on)
        btnData->setChecked(on);
    relabel();
}

// Sets texts only, so the current line and the opened groups stay as they are. Entries of kind 206
// keep their display text in references mode too.
void DataPanel::relabel()
{
    lblTitre->setText(references_ ? kTitleReferences : kTitle);
    for (int i = 0; i < tvw->topLevelItemCount() && i < groups_.size(); ++i) {
        QTreeWidgetItem* group = tvw->topLevelItem(i);
        const DataGroup& g = groups_[i];
        group->setText(0, references_ ? g.name : g.display);
        for (int j = 0; j < group->childCount() && j < g.entries.size(); ++j) {
            const DataEntry& e = g.entries[j];
            group->child(j)->setText(0, references_ && e.kind != 206 ? e.name : e.display);
        }
    }
}
