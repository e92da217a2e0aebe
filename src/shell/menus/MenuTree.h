#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The main window's menu tree as data: every array with its return-key
// prefix, every entry with its caption, the right that governs it, the icon
// that follows it and what it opens.
namespace menus {

// What an entry does.
enum class Action {
    None,        // separator
    Submenu,     // opens the array named in `submenu`
    List,        // OuvreListe: arguments = list code, record window, mode
    Window,      // a window shown by name: arguments = modal (bool)
    EntryPoint,  // a window's entry method: `target` "frmX.Methode", arguments passed on
    Own,         // handled by the main window itself (`target` names it)
};

struct MenuEntry {
    QString array;
    int index = 0;
    QString caption;          // empty for a separator
    Action action = Action::None;
    QString target;           // window, entry point or own action name
    QVariantList arguments;
    QString submenu;
    int right = 0;            // 0: none
    int icon = -1;
    // Hidden unless a condition holds (see `Condition`).
    QString condition;

    bool isSeparator() const { return caption.isEmpty(); }
    QString name() const { return array + QString::number(index); }
};

struct MenuArray {
    QString name;
    QString prefix;           // "%(Q)D": the keys that open it
    QString parentArray;      // empty for the top level
    int parentIndex = -1;
};

// Conditions of the entries shown only in some installations.
inline constexpr auto kCsoCondition = "CSO";              // distributor "CSO"
inline constexpr auto kCsoOrderCondition = "BONCSO";      // "INTERNET" / "CSO" = "OUI"
inline constexpr auto kConditionOptions = "OPTIONS";      // postcodes and titles, or /DEBUG
inline constexpr auto kConditionFax = "FAX";              // fax function available

const QList<MenuArray>& menuArrays();
const QList<MenuEntry>& menuEntries();

const MenuArray* findArray(const QString& name);
const MenuEntry* findEntry(const QString& array, int index);
// The entries of one array in index order, separators included.
QList<const MenuEntry*> entriesOf(const QString& array);

} // namespace menus
