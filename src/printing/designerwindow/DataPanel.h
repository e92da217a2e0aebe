#pragma once

#include "printing/designer/DataEntries.h"

#include <QWidget>

class QLabel;
class QToolButton;
class QTreeWidget;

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
    void setReferences(bool on);

    QLabel* lblTitre = nullptr;
    QToolButton* btnData = nullptr;
    QTreeWidget* tvw = nullptr;

private:
    void relabel();

    QList<printing::designer::DataGroup> groups_;
    bool references_ = false;
};
