#pragma once

#include "printing/designer/DataEntries.h"

#include <QPoint>
#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The data panel of the designer: the groups of the script's lists,
// headings and variables, each entry shown by its display text or, in the
// references mode, by its name.
class DataPanel : public QWidget {
    Q_OBJECT
public:
    // Item data roles of an entry's line.
    enum Role { KindRole = Qt::UserRole, NameRole, ObjectRole, HeadingRole, FormatRole };

    explicit DataPanel(QWidget* parent = nullptr);

    // Rebuilt hidden, then shown again as it was, in the same mode.
    void setGroups(const QList<printing::designer::DataGroup>& groups);
    bool references() const { return references_; }
    // The entry a line of the tree shows; null for a group's line.
    const printing::designer::DataEntry* entryOf(const QTreeWidgetItem* line) const;
    void setReferences(bool on);

    QLabel* lblTitre = nullptr;
    QToolButton* btnData = nullptr;
    // "Fonctions Statistiques" and its pop-up "Stats".
    QToolButton* btnStats = nullptr;
    QMenu* mnuStats = nullptr;
    QTreeWidget* tvw = nullptr;

signals:
    // The current line changed: its entry, or null for a group.
    void currentEntryChanged(const printing::designer::DataEntry* entry);
    // A choice of the "Stats" pop-up: 0 "Aucune", else the statistic's flag.
    void statisticChosen(int flag);
    // An entry pressed and dragged out of its place: the field is being
    // placed.
    void entryDragStarted();
    // The dragged entry let go at `global` (screen coordinates).
    void entryDropped(const printing::designer::DataEntry& entry, QPoint global);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relabel();

    QList<printing::designer::DataGroup> groups_;
    bool references_ = false;
    const QTreeWidgetItem* pressed_ = nullptr;
    QPoint pressedAt_;
    bool dragging_ = false;
};
