#pragma once

#include <QChar>
#include <QString>

#include <functional>

// The key sequence that leads back to a menu entry ("%(Q)D{DOWN 1}"): Alt
// with the top menu's letter, the letters of the submenus, then as many
// steps down as there are visible entries above the chosen one. It is kept
// as data; the main window reopens the entry through Qt, never by sending
// keys.
namespace menus {

// Whether an entry is shown now (hidden entries are not counted).
using VisibleEntry = std::function<bool(const QString& array, int index)>;

QString returnSequence(const QString& array, int index, const VisibleEntry& visible);

// "%(Q)D{DOWN 1}" read back: top letter 'Q', submenu letters "D", 1 step.
struct SequenceMenu {
    QChar top;            // null when the text is no sequence
    QString letters;
    int down = -1;        // -1: no step given, the menu is only opened
    bool isValid() const { return !top.isNull(); }
};
SequenceMenu litSequence(const QString& sequence);

// The default sequence: menu "&Quotidien", submenu "&Devis".
inline constexpr auto kDefaultReturnSequence = "%(Q)D";

} // namespace menus
