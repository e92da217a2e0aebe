#pragma once

#include <QString>

// The 28 icons of the main window's icon bar: tooltip, the menu entry a
// click runs, and their standard places (twips).
namespace menus {

inline constexpr int kNombreIcones = 28;
inline constexpr int kNombreSeparateurs = 6;
inline constexpr int IconeOrthographe = 17;
inline constexpr int IconeSauvegarde = 18;
inline constexpr int IconeCalendrier = 19;
inline constexpr int IconeCalculatrice = 20;
inline constexpr int IconeFond = 21;
inline constexpr int IconeImprimantes = 22;
inline constexpr int IconeAide = 23;
inline constexpr int IconeBienvenue = 24;
inline constexpr int IconeBonCso = 25;
inline constexpr int IconeImportCso = 26;
inline constexpr int IconeSiteCso = 27;

inline constexpr int kLargeurIcone = 375;   // twips
inline constexpr int kCachee = 10000;       // left of a hidden icon

struct Icone {
    int index;
    QString tooltip;
    QString array;  // the menu entry a click runs; empty: the icon's own action
    int entry = -1;
};

const Icone& icone(int index);

// Standard left positions (twips) of the icons and separators; the
// distributor icons and separator 5 stand at 10000.
int positionIcone(int index);
int positionSeparateur(int index);

} // namespace menus
