/*
 * Checks the menu tables and the functions that read them, all in namespace menus. Return
 * sequences are tested in both directions: built from an array name and index, then parsed back
 * into top letter, sub-letters and step count. The tree, rights and icon tests cross-check static
 * tables that refer to one another by array name and index, so changing an index in one table can
 * break a row in another. The last test covers the registry that maps entry point names to
 * callbacks; it registers and removes its own entry.
 */
#include "shell/menus/EntryPoints.h"
#include "shell/menus/IconTable.h"
#include "shell/menus/MenuTree.h"
#include "shell/menus/ReturnSequence.h"
#include "shell/menus/RightsCatalogue.h"

#include <gtest/gtest.h>

using namespace menus;

namespace {

// Visibility filter that hides nothing, so the expected step counts below are those of a complete
// menu.
bool allVisible(const QString&, int) { return true; }

} // namespace

TEST(MenusReturnSequencesTest, CountOnlyVisibleEntriesAbove)
{
    struct Case {
        const char* array;
        int index;
        const char* sequence;
    };
    // The DOWN count is not the index, because only some of the lower positions are counted: in
    // QuotDev, index 2 needs 1 step and index 11 needs 7.
    const Case cases[] = {
        {"QuotDev", 0, "%(Q)D{DOWN 0}"},       {"QuotDev", 2, "%(Q)D{DOWN 1}"},
        {"QuotDev", 11, "%(Q)D{DOWN 7}"},      {"Ficouvcomp", 2, "%(F)OS{DOWN 2}"},
        {"UtilIntBat", 1, "%(U)BB{DOWN 1}"},   {"General", 9, "%(G){DOWN 5}"},
        {"Util", 16, "%(U){DOWN 11}"},         {"Stock", 3, "%(O){DOWN 2}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(returnSequence(QString::fromLatin1(c.array), c.index, allVisible), QString::fromLatin1(c.sequence))
            << c.array << c.index;

    // With "Informations &CSO" hidden, "&Quitter" is one step nearer.
    const auto noCso = [](const QString& array, int index) { return !(array == "General" && index == 5); };
    EXPECT_EQ(returnSequence(QStringLiteral("General"), 9, noCso), QStringLiteral("%(G){DOWN 4}"));
    // The windows menu and the top level have no sequence.
    EXPECT_EQ(returnSequence(QStringLiteral("Fen"), 2, allVisible), QString());
}

TEST(MenusReturnSequencesTest, ReadBack)
{
    struct Case {
        const char* text;
        char top;
        const char* letters;
        int down;
    };
    // A missing DOWN part reads as -1, which keeps it distinct from DOWN 0. Lower-case input comes
    // back in capitals, and text without the leading %(letter) is invalid, marked here by a top of
    // 0.
    const Case cases[] = {
        {"%(Q)D{DOWN 1}", 'Q', "D", 1}, {"%(Q)D", 'Q', "D", -1}, {"%(U)", 'U', "", -1},
        {"%(f)os{down 12}", 'F', "OS", 12}, {"", 0, "", -1}, {"Q{DOWN 1}", 0, "", -1},
    };
    for (const Case& c : cases) {
        const SequenceMenu s = litSequence(QString::fromLatin1(c.text));
        EXPECT_EQ(s.isValid(), c.top != 0) << c.text;
        // The other fields of an invalid sequence carry no expectation, so they are not compared.
        if (!s.isValid())
            continue;
        EXPECT_EQ(s.top, QChar::fromLatin1(c.top)) << c.text;
        EXPECT_EQ(s.letters, QString::fromLatin1(c.letters)) << c.text;
        EXPECT_EQ(s.down, c.down) << c.text;
    }
}

TEST(MenusTreeTest, EverySubmenuHasItsArrayAndEveryArrayItsParentEntry)
{
    for (const MenuEntry& e : menuEntries()) {
        if (e.action == Action::Submenu) {
            EXPECT_NE(findArray(e.submenu), nullptr) << e.name().toStdString();
        }
        EXPECT_NE(findArray(e.array), nullptr) << e.name().toStdString();
    }
    for (const MenuArray& a : menuArrays()) {
        // An array with an empty parentArray is a root and has no entry to check.
        if (a.parentArray.isEmpty())
            continue;
        const MenuEntry* parent = findEntry(a.parentArray, a.parentIndex);
        // ASSERT rather than EXPECT, since parent is dereferenced on the next line.
        ASSERT_NE(parent, nullptr) << a.name.toStdString();
        EXPECT_EQ(parent->submenu, a.name);
        EXPECT_FALSE(entriesOf(a.name).isEmpty()) << a.name.toStdString();
    }
    // Indexes are unique inside an array.
    for (const MenuArray& a : menuArrays()) {
        // The list starts afresh for each array: the same index may occur in two arrays, as 0 does
        // in General and in QuotDev.
        QList<int> seen;
        for (const MenuEntry* e : entriesOf(a.name)) {
            EXPECT_FALSE(seen.contains(e->index)) << e->name().toStdString();
            seen << e->index;
        }
    }
}

TEST(MenusRightsCatalogueTest, EntriesExclusivesAndConflicts)
{
    ASSERT_EQ(rightsCatalogue().size(), 110);
    struct Case {
        int right;
        const char* array;
        int index;
        int icon;
        bool exclusive;
    };
    // An index of -1 with an empty array name is a right tied to no menu entry, and an icon of -1
    // is a right without an icon. The two are independent: right 1 has an entry but no icon.
    const Case cases[] = {
        {1, "General", 0, -1, true},  {2, "", -1, -1, true},       {49, "QuotDev", 0, 5, false},
        {56, "QuotFac", 0, 6, false}, {82, "Financ", 4, -1, true},  {94, "UtilSauv", 0, 18, true},
        {110, "QuotDev", 9, 25, false}, {66, "Suiv", 1, 11, false}, {104, "", -1, -1, false},
    };
    for (const Case& c : cases) {
        const RightEntry& r = rightEntry(c.right);
        EXPECT_EQ(r.right, c.right);
        EXPECT_EQ(r.array, QString::fromLatin1(c.array)) << c.right;
        EXPECT_EQ(r.index, c.index) << c.right;
        EXPECT_EQ(r.icon, c.icon) << c.right;
        EXPECT_EQ(r.exclusive, c.exclusive) << c.right;
    }
    // A right's related list includes the right itself, even when it stands alone.
    EXPECT_EQ(rightEntry(109).related, QList<int>{109});
    EXPECT_EQ(rightEntry(69).related, (QList<int>{65, 66, 67, 68, 69}));
    EXPECT_EQ(windowRights().value(QStringLiteral("frmInterCle")), QList<int>{100});
    EXPECT_EQ(windowRights().value(QStringLiteral("IMPORT")), QList<int>{98});

    QStringList keys;
    // Keeps two lists out of the whole table; the comparison below also fixes the order in which
    // the table gives them.
    for (const ListButtonRight& b : listButtonRights())
        if (b.list == QLatin1String("INVENT") || b.list == QLatin1String("frmChoixSoc"))
            keys << b.key() + QLatin1Char('=') + QString::number(b.right);
    EXPECT_EQ(keys, (QStringList{"frmChoixSoc:2=2", "frmChoixSoc:3=3", "INVENT:1=87", "INVENT:2=88"}));
    EXPECT_EQ(TravauxOuvrages(), QStringLiteral("37\t31\t38\t36\t35"));
}

TEST(MenusIconTableTest, StandardPlacesAndClicks)
{
    // Neighbouring tools stand 375 apart: 7020 + 375 = 7395, and so on up to 9270.
    const int tools[] = {7020, 7395, 7770, 8145, 8520, 8895, 9270};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(iconLeft(kIconSpelling + i), tools[i]);
    for (int i = kIconCsoOrder; i <= kIconCsoSite; ++i)
        EXPECT_EQ(iconLeft(i), kHiddenLeft);
    EXPECT_EQ(separatorLeft(5), kHiddenLeft);
    // Icons and separators never overlap.
    for (int s = 0; s < 5; ++s)
        for (int i = 0; i < kIconWelcome; ++i) {
            const int left = iconLeft(i);
            // A separator is taken as 30 wide. It must end at or before the icon's left edge, or
            // start at or after its right edge; touching is allowed, so for an icon at 7020 a
            // separator at 6990 passes.
            EXPECT_TRUE(separatorLeft(s) + 30 <= left || separatorLeft(s) >= left + kIconWidth)
                << s << " " << i;
        }
    // Every icon that runs a menu entry names an existing one.
    for (int i = 0; i < kIconCount; ++i)
        if (!iconAt(i).array.isEmpty()) {
            EXPECT_NE(findEntry(iconAt(i).array, iconAt(i).entry), nullptr) << i;
        }
    EXPECT_EQ(iconAt(11).tooltip, QStringLiteral("Suivi de la main d'oeuvre"));
}

TEST(MenusEntryPointsTest, NewInstancesShareTheEntryPointName)
{
    int calls = 0;
    QVariantList seen;
    // The callback captures locals by reference, so it has to be unregistered before this test
    // returns.
    registerEntryPoint(QStringLiteral("frmDFEntete.CodeAGerer"), [&](const EntryCall& c) {
        ++calls;
        seen = c.arguments;
    });
    // The "new " prefix is ignored in the lookup, so this reaches the callback registered under
    // the bare name.
    EXPECT_TRUE(callEntryPoint(QStringLiteral("new frmDFEntete.CodeAGerer"), {nullptr, {QStringLiteral("DEVCLI"), 0}}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, (QVariantList{QStringLiteral("DEVCLI"), 0}));
    unregisterEntryPoint(QStringLiteral("frmDFEntete.CodeAGerer"));
    EXPECT_FALSE(callEntryPoint(QStringLiteral("frmDFEntete.CodeAGerer"), {}));
}
