/*
 * Holds the icon bar as a fixed table and works out where each icon and separator stands. iconAt()
 * hands out rows of a list built once, while iconLeft() and separatorLeft() compute positions from
 * the icon width and the gaps after kGroupEnds, so no position is stored. separatorLeft() builds
 * on iconLeft(), which keeps separators in step when an icon width or gap changes.
 */
#include "shell/menus/IconTable.h"

#include <QList>

namespace menus {

namespace {

// Separators stand after the icons 4, 9, 12, 14 and 16.
constexpr int kGroupEnds[] = {4, 9, 12, 14, 16};
constexpr int kDebut = 195;
constexpr int kIconGap = 90;

QList<Icone> buildIcons()
{
    // A row's position is its icon number, so inserting or moving a row shifts the kIcon constants
    // and the icon numbers in the menu tree. Rows without a menu array carry entry -1.
    const struct {
        const char* tooltip;
        const char* array;
        int entry;
    } icons[kIconCount] = {
        {"Articles", "FicArt", 0},
        {"Ouvrages", "FicOuv", 0},
        {"Clients", "FicCli", 0},
        {"Fournisseurs", "Fic", 3},
        {"Salariés", "Fic", 4},
        {"Devis", "QuotDev", 0},
        {"Factures", "QuotFac", 0},
        {"Commandes Fournisseurs", "QuotCdeFou", 0},
        {"Factures Fournisseurs", "Quot", 3},
        {"Tableau de bord", "Quot", 5},
        {"Suivi des consommations", "Suiv", 0},
        {"Suivi de la main d'oeuvre", "SuivMo", 1},
        {"Analyse de la rentabilité", "Suiv", 5},
        {"ZUVKYB Financier", "Financ", 0},
        {"ZUVKYB Comptabilité", "Financ", 1},
        {"Entrées/Sorties", "Stock", 0},
        {"Inventaire", "Stock", 1},
        {"Orthographe", "", -1},
        {"Sauvegarde", "UtilSauv", 0},
        {"Calendrier", "", -1},
        {"Calculatrice", "", -1},
        {"Fond", "", -1},
        {"Imprimantes", "Util", 3},
        {"Aide", "General", 2},
        {"Bienvenue chez ZUVKYB", "", -1},
        {"Bon de commande CSO", "QuotDev", 9},
        {"Import bibliothèque CSO", "", -1},
        {"CSO sur internet", "", -1},
    };
    QList<Icone> list;
    for (int i = 0; i < kIconCount; ++i)
        list << Icone{i, QString::fromUtf8(icons[i].tooltip), QString::fromLatin1(icons[i].array), icons[i].entry};
    return list;
}

} // namespace

const Icone& iconAt(int index)
{
    static const QList<Icone> icons = buildIcons();
    // Clamped rather than refused: -1 gives icon 0 and 40 gives icon 27.
    return icons.at(qBound(0, index, kIconCount - 1));
}

int iconLeft(int index)
{
    if (index >= kIconCsoOrder)
        return kHiddenLeft;
    if (index == kIconWelcome)
        return iconLeft(kIconHelp) + kIconWidth + kIconGap;
    int left = kDebut;
    // Counts the icons to the left and adds a gap after each group that has ended. Icon 5 stands
    // at 195 + 5 * 375 + 90 = 2160, since only icon 4 closed a group before it.
    for (int i = 0; i < index; ++i) {
        left += kIconWidth;
        for (int fin : kGroupEnds)
            if (i == fin)
                left += kIconGap;
    }
    return left;
}

int separatorLeft(int index)
{
    if (index < 0 || index >= 5)
        return kHiddenLeft;
    // Places the separator inside the gap: for index 0, icon 4 starts at 1695 and ends at 2070, so
    // the separator stands at 2100, before icon 5 at 2160.
    return iconLeft(kGroupEnds[index]) + kIconWidth + (kIconGap - 60) / 2 + 15;
}

} // namespace menus
