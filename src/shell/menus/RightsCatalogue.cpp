/*
 * Describes the rights from several angles: the menu entry each one governs, the windows and list
 * buttons it covers, and the groups of works by document type. The place of a right in the menu is
 * not written here but read from menuEntries(), so the first call to rightsCatalogue() also builds
 * the menu tree. The other tables are written out by hand and must follow any renumbering of the
 * rights.
 */
#include "shell/menus/RightsCatalogue.h"

#include "library/works/TravauxBibliotheque.h"
#include "shell/menus/MenuTree.h"

namespace menus {

namespace {

// Each number is used unchecked as a position in the catalogue, so it must lie between 1 and
// kRightCount.
const int kExclusives[] = {1, 2, 3, 5, 6, 17, 21, 22, 23, 24, 26, 76, 82, 90, 94, 95, 97, 98, 101, 102, 106};

QList<RightEntry> buildRights()
{
    QList<RightEntry> rights;
    // Creates a row for every number, so that right r is always at position r - 1. A right without
    // a menu entry, such as 55 or 100, keeps -1 as its index and icon.
    for (int r = 1; r <= kRightCount; ++r)
        rights << RightEntry{r, QString(), -1, -1, false, {}};
    for (const MenuEntry& e : menuEntries()) {
        if (e.right <= 0 || e.right > kRightCount)
            continue;
        // A right found on two entries would keep only the later one.
        RightEntry& r = rights[e.right - 1];
        r.array = e.array;
        r.index = e.index;
        r.icon = e.icon;
    }
    for (int r : kExclusives)
        rights[r - 1].exclusive = true;
    const QMap<int, QList<int>> related = {
        {65, {67, 69}},         {66, {66, 68, 69}}, {67, {65, 67, 69}}, {68, {66, 68, 69}},
        {69, {65, 66, 67, 68, 69}}, {84, {87, 89}}, {87, {84, 85, 89}}, {89, {89}},
        {109, {109}},
    };
    for (auto it = related.begin(); it != related.end(); ++it)
        rights[it.key() - 1].related = it.value();
    return rights;
}

QMap<QString, QList<int>> buildWindows()
{
    const struct {
        const char* name;
        int right;
    } windows[] = {
        {"frmRensGaux", 5},         {"frmDroits", 6},           {"frmTvaEncais", 17},
        {"frmRubrique", 24},        {"frmEtatsDevis", 23},      {"frmPreferences", 106},
        {"frmRubSup0", 26},         {"frmPrmFinancier", 76},    {"frmPrmCompta", 21},
        {"frmPrmPaye", 22},         {"frmDevisTransfert", 109}, {"frmTabBord", 64},
        {"frmSuiviConso", 65},      {"frmSuiviMo", 66},         {"frmAnaConso", 67},
        {"frmAnaMo", 68},           {"frmRentabilite", 69},     {"frmTransfertCpt", 82},
        {"frmEditTVA", 83},         {"frmGestMvtStock", 84},    {"frmInventaire", 87},
        {"frmAppro", 89},           {"frmParam", 90},           {"frmSauveResto2", 94},
        {"MethodeSauve", 96},       {"frmPlanning", 25},        {"frmUtiReorg", 97},
        {"IMPORT", 98},             {"frmInterAnabase", 100},   {"frmInterBatitheque", 100},
        {"frmInterBatiprix", 100},  {"frmInterGIBLE", 100},     {"frmInterBPC", 100},
        {"frmInterQuirbal700", 100}, {"frmInterPlacoplatre", 100}, {"frmInterCle", 100},
        {"frmInterGrossistes", 100}, {"frmCmdeBatiprix", 105},  {"frmCopyData", 101},
        {"FrmExport", 107},         {"frmPurges", 102},
    };
    QMap<QString, QList<int>> map;
    for (const auto& w : windows)
        map[QString::fromLatin1(w.name)] << w.right;
    return map;
}

// Flattens the table to one row per governed button, numbered from 1. frmChoixSoc gives two rows,
// button 2 with right 2 and button 3 with right 3; its zeros give none.
QList<ListButtonRight> buildButtons()
{
    // Buttons 1 to 5 of each list; 0 where no right governs the button.
    const struct {
        const char* list;
        int rights[5];
    } lists[] = {
        {"frmChoixSoc", {0, 2, 3, 0, 0}}, {"FAMART", {7, 7, 8, 9, 7}},       {"FAMOUV", {10, 10, 11, 12, 10}},
        {"LETTYP", {13, 13, 14, 0, 13}},  {"METTYP", {15, 15, 16, 0, 15}},   {"MODREG", {18, 18, 19, 20, 18}},
        {"ELEMART", {27, 27, 28, 29, 27}}, {"ELEMOUV", {32, 32, 33, 34, 32}}, {"CLIENT", {39, 39, 40, 41, 39}},
        {"FOURNI", {43, 43, 44, 45, 43}}, {"SALARI", {46, 46, 47, 48, 46}},  {"MVTSTO", {84, 84, 85, 86, 84}},
        {"INVENT", {87, 88, 0, 0, 0}},    {"IMPORT", {98, 98, 99, 98, 0}},
    };
    QList<ListButtonRight> buttons;
    for (const auto& l : lists)
        for (int b = 0; b < 5; ++b)
            if (l.rights[b])
                buttons << ListButtonRight{QString::fromLatin1(l.list), b + 1, l.rights[b]};
    return buttons;
}

} // namespace

const QList<RightEntry>& rightsCatalogue()
{
    static const QList<RightEntry> rights = buildRights();
    return rights;
}

const RightEntry& rightEntry(int right)
{
    // An out-of-range number is clamped, so 0, which means no right in the menu tree, returns the
    // row of right 1. Callers must test for 0 first.
    return rightsCatalogue().at(qBound(1, right, kRightCount) - 1);
}

const QMap<QString, QList<int>>& windowRights()
{
    static const QMap<QString, QList<int>> map = buildWindows();
    return map;
}

const QList<ListButtonRight>& listButtonRights()
{
    static const QList<ListButtonRight> buttons = buildButtons();
    return buttons;
}

const QList<int>& TravauxDevis()
{
    // The order is deliberate data, not numeric: 55 comes before 52, and the list keeps it. Right
    // 55 has no menu entry.
    static const QList<int> works = {49, 50, 51, 55, 52, 54, 53, 109};
    return works;
}

const QList<int>& TravauxFactures()
{
    static const QList<int> works = {56, 57, 58, 59};
    return works;
}

const QList<int>& TravauxCommandes()
{
    static const QList<int> works = {60, 61, 62};
    return works;
}

const QList<int>& TravauxFacturesFour()
{
    static const QList<int> works = {73, 74, 75};
    return works;
}

QString TravauxOuvrages()
{
    return TravauxBibliotheque();
}

} // namespace menus
