#pragma once

#include <QList>
#include <QMap>
#include <QString>

// The rights catalogue the main window hands to the rights subsystem: which
// right governs which menu entry, icon, window and list button, which works
// are exclusive and which conflict.
namespace menus {

inline constexpr int kRightCount = 110;

struct RightEntry {
    int right = 0;
    QString array;        // empty: the right governs no menu entry
    int index = -1;
    int icon = -1;
    bool exclusive = false;
    QList<int> related;
};

struct ListButtonRight {
    QString list;         // list type code, or a window name for the company list
    int button = 0;
    int right = 0;
    QString key() const { return list + QLatin1Char(':') + QString::number(button); }
};

// Every right from 1 to 110, in number order.
const QList<RightEntry>& rightsCatalogue();
const RightEntry& rightEntry(int right);

// Window name to the rights that govern it.
const QMap<QString, QList<int>>& windowRights();
const QList<ListButtonRight>& listButtonRights();

// Groups of conflicting works handed to document reservations and to the
// bulk updates of works.
const QList<int>& TravauxDevis();
const QList<int>& TravauxFactures();
const QList<int>& TravauxCommandes();
const QList<int>& TravauxFacturesFour();
// "37", "31", "38", "36", "35" joined by tabs.
QString TravauxOuvrages();

} // namespace menus
