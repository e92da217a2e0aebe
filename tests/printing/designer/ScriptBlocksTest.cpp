/*
 * Checks how the blocks a print script names are kept in step with the blocks of a layout. Names
 * are read out of the script text, compared with the layout to list what would be lost, then
 * applied by reconcileBlocks(), which edits the layout in place. The reconciling tests start from
 * a new fourBlocks() and compare flat strings such as "Corps@60+60" (name, top, height), so a
 * wrong position shows directly in the failure text. The last two tests cover the origin marker
 * held in the script itself.
 */
#include "printing/designer/ScriptBlocks.h"
#include "printing/designer/ScriptOrigin.h"

#include <gtest/gtest.h>

using namespace printing;
using namespace printing::designer;

namespace {

// Does not set top: stackBlocks() has to run before a position is read.
LayoutBlock bandBlock(const QString& name, int height, bool breakBefore = false)
{
    LayoutBlock b;
    b.name = name;
    b.height = height;
    b.breakBefore = breakBefore;
    return b;
}

LayoutItem itemAt(int top, int bottom, const QString& text)
{
    LayoutItem i;
    i.rect = QRect(QPoint(10, top), QPoint(50, bottom));
    i.text = text;
    return i;
}

// Entête 0-40, Corps 40-100, Pied 100-130, Total 130-150, an item in each.
Layout fourBlocks()
{
    Layout l;
    l.blocks = {bandBlock("Entête", 40), bandBlock("Corps", 60, true), bandBlock("Pied", 30), bandBlock("Total", 20)};
    stackBlocks(l);
    // Rectangles are in layout coordinates, not relative to the block: "c" at 50 lies 10 below the
    // top of Corps at 40, and that offset must survive a move.
    l.items = {itemAt(5, 20, "e"), itemAt(50, 60, "c"), itemAt(105, 120, "p"), itemAt(135, 140, "t")};
    return l;
}

QStringList names(const Layout& l)
{
    QStringList out;
    for (const LayoutBlock& b : l.blocks)
        out << b.name + "@" + QString::number(b.top) + "+" + QString::number(b.height);
    return out;
}

QStringList items(const Layout& l)
{
    QStringList out;
    for (const LayoutItem& i : l.items)
        out << i.text + "@" + QString::number(i.rect.top());
    return out;
}

} // namespace

TEST(ScriptBlocksNamesTest, AreTheBlocksPrintedInOrderOfFirstUse)
{
    struct Case {
        const char* script;
        QStringList expected;
    };
    // In the third case the quoted list splits at commas and brackets, "corps" differs from
    // "Corps" by case alone and is not repeated, and the bare 3 names no block. In the fourth,
    // text after an apostrophe or inside an assigned string is no statement.
    const Case cases[] = {
        {"Imprimer HautPage\r\nImprimer Détail\r\nImprimer BasPage\r\n", {"HautPage", "Détail", "BasPage"}},
        {"PageDef \"HautPage...BasPage\"\rPour Chaque Liste\r\timprimer Détail\rBoucler", {"HautPage", "BasPage", "Détail"}},
        {"Imprimer \"Entête,(Sous),Corps\"\rIMPRIMER corps\rImprimer 3", {"Entête", "Sous", "Corps"}},
        {"' Imprimer Caché\rA = \"Imprimer Texte\"\rImprimer Visible ' Imprimer Remarque", {"Visible"}},
        {"Imprimer A : Imprimer B", {"A", "B"}},
        {"Imprimer A\nImprimer B", {"A", "B"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const auto found = scriptBlockNames(QString::fromUtf8(c.script));
        // An empty script gives an empty list, which is still a value; no value means that the
        // analysis failed.
        ASSERT_TRUE(found.has_value()) << c.script;
        EXPECT_EQ(*found, c.expected) << c.script;
    }
    EXPECT_FALSE(scriptBlockNames("Imprimer Entête\rImprimer\rImprimer Pied").has_value())
        << "a statement without its block stops the analysis";
}

TEST(ScriptBlocksNamesTest, ShortCodesTakeCapitalsAndDigitsElseTheFirstLetter)
{
    EXPECT_EQ(blockShortCode("HautPage"), "HP");
    EXPECT_EQ(blockShortCode("Ligne2Devis"), "L2D");
    // With neither capital nor digit, the first letter is taken and raised to a capital.
    EXPECT_EQ(blockShortCode("détail"), "D");
    EXPECT_EQ(blockShortCode("ÉtatTVA"), "ÉTVA");
}

TEST(ScriptBlocksDroppedBlocksTest, AreAskedAboutOnceNamingEachOfThem)
{
    const Layout l = fourBlocks();
    // Names match without regard to case, so "entête" and "CORPS" keep their blocks.
    EXPECT_EQ(droppedBlocks(l, {"entête", "CORPS", "Pied", "Total"}), QStringList());
    const QStringList two = droppedBlocks(l, {"Entête", "Total"});
    EXPECT_EQ(two, QStringList({"Corps", "Pied"}));
    EXPECT_EQ(droppedBlocksQuestion(two), "!#Attention, les blocs Corps, Pied vont etre supprimes !"
                                          "@Confirmez les modifications du script.");
    EXPECT_EQ(droppedBlocksQuestion({"Pied"}), "!#Attention, le bloc Pied va etre supprime !"
                                               "@Confirmez les modifications du script.");
}

TEST(ScriptBlocksReconcileBlocksTest, DroppedBlocksTakeTheirItemsAndWhatFollowsMovesUp)
{
    Layout l = fourBlocks();
    reconcileBlocks(l, {"Entête", "Total"});
    // Corps (60) and Pied (30) go, so Total rises by 90, from 130 to 40, and its item from 135 to
    // 45.
    EXPECT_EQ(names(l), QStringList({"Entête@0+40", "Total@40+20"}));
    EXPECT_EQ(items(l), QStringList({"e@5", "t@45"}));
}

TEST(ScriptBlocksReconcileBlocksTest, NewBlocksComeInTwentyHighAndPushTheRestDown)
{
    Layout l = fourBlocks();
    reconcileBlocks(l, {"Entête", "Nouveau", "corps", "Pied", "Total"});
    // The 20 units of Nouveau push Corps from 40 to 60 and its item from 50 to 70. The script's
    // "corps" finds Corps, whose stored spelling stays.
    EXPECT_EQ(names(l), QStringList({"Entête@0+40", "Nouveau@40+20", "Corps@60+60", "Pied@120+30", "Total@150+20"}));
    EXPECT_TRUE(l.blocks[2].breakBefore) << "a kept block keeps its flags";
    EXPECT_EQ(l.blocks[1].shortTitle, "N");
    EXPECT_EQ(items(l), QStringList({"e@5", "c@70", "p@125", "t@155"}));
}

TEST(ScriptBlocksReconcileBlocksTest, BlocksFollowTheScriptsOrderWithTheirItems)
{
    Layout l = fourBlocks();
    reconcileBlocks(l, {"Pied", "Entête", "Corps", "Total"});
    EXPECT_EQ(names(l), QStringList({"Pied@0+30", "Entête@30+40", "Corps@70+60", "Total@130+20"}));
    // The list order of the items does not change, just their rectangles: Pied goes from 100 to 0,
    // so "p" goes from 105 to 5.
    EXPECT_EQ(items(l), QStringList({"e@35", "c@80", "p@5", "t@135"}));
}

TEST(ScriptBlocksFreshBlocksTest, StandOneUnderTheOther)
{
    Layout l = fourBlocks();
    setFreshBlocks(l, {"A", "B"}, 30);
    // The four former blocks are replaced, not added to.
    EXPECT_EQ(names(l), QStringList({"A@0+30", "B@30+30"}));
    EXPECT_FALSE(l.blocks[0].breakBefore);
}

TEST(ScriptBlocksOriginTest, AChangedScriptHasItsMarkerCommentedOut)
{
    // A remark line goes in before the first marker, which gets an apostrophe; the second marker
    // is left as it was.
    EXPECT_EQ(markChangedScript("Imprimer A\r\n<ORIGINE Devis standard>\r\nImprimer B\r\n<ORIGINE Autre>"),
              "Imprimer A\r\n'Script modifié\r\n'<ORIGINE Devis standard>\r\nImprimer B\r\n<ORIGINE Autre>");
    EXPECT_EQ(markChangedScript("Imprimer A\r\n' <ORIGINE Remarque>"), "Imprimer A\r\n' <ORIGINE Remarque>")
        << "a marker inside a remark does not count";
}

TEST(ScriptBlocksOriginTest, TheClauseOfOriginIsTheDefaultScriptWhenItCarriesTheSameName)
{
    const QString byDefault = "<ORIGINE Devis standard>\r\nImprimer A";
    // Marker names compare without regard to case, and the answer is the whole default text,
    // marker included. Another name, or no marker, gives an empty string.
    EXPECT_EQ(ScriptClauseOrigine("Imprimer B\r\n<origine devis standard>", byDefault, nullptr, "DEVIS"), byDefault);
    EXPECT_EQ(ScriptClauseOrigine("<ORIGINE Autre>", byDefault, nullptr, "DEVIS"), "");
    EXPECT_EQ(ScriptClauseOrigine("Imprimer B", byDefault, nullptr, "DEVIS"), "");
}
