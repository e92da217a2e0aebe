#pragma once

#include <QString>

// The 28 icons of the main window's icon bar: tooltip, the menu entry a
// click runs, and their standard places (twips).
namespace menus {

inline constexpr int kIconCount = 28;
inline constexpr int kSeparatorCount = 6;
inline constexpr int kIconSpelling = 17;
inline constexpr int kIconBackup = 18;
inline constexpr int kIconCalendar = 19;
inline constexpr int kIconCalculator = 20;
inline constexpr int kIconBackground = 21;
inline constexpr int kIconPrinters = 22;
inline constexpr int kIconHelp = 23;
inline constexpr int kIconWelcome = 24;
inline constexpr int kIconCsoOrder = 25;
inline constexpr int kIconCsoImport = 26;
inline constexpr int kIconCsoSite = 27;

inline constexpr int kIconWidth = 375;   // twips
inline constexpr int kHiddenLeft = 10000; // left of a hidden icon
// Icon 0 parked here means the bar was emptied and its standard icons (up to
// the help icon) and separators (up to the fifth) must come back.
inline constexpr int kParkedLeft = -1000;
inline constexpr int kLastStandardIcon = kIconHelp;
inline constexpr int kLastStandardSeparator = 4;

struct Icone {
    int index;
    QString tooltip;
    QString array;  // the menu entry a click runs; empty: the icon's own action
    int entry = -1;
};

const Icone& iconAt(int index);

// Standard left positions (twips) of the icons and separators; the
// distributor icons and separator 5 stand at 10000.
int iconLeft(int index);
int separatorLeft(int index);

} // namespace menus
