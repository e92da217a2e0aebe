/*
 * Checks the editing operations of the design canvas: the modes that restrict a move, what Escape
 * undoes, deletion with its snapshot, stacking order, item options and the text shown for an item.
 * Selections are lists of indexes into the layout's items, so operations that delete or reorder
 * items also have to clear or renumber them. The snapshot shares ownership of picture files with
 * the layout, which decides when a file may leave the disk.
 */
#include "printing/designer/CanvasKeys.h"
#include "printing/designer/ItemDeletion.h"
#include "printing/designer/ItemOptions.h"
#include "printing/designer/ItemOrder.h"
#include "printing/designer/PointingText.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printing;
using namespace printing::designer;

namespace {

// Everything not set here keeps its default; the options test relies on that when it expects a
// line width of 1 and no flags.
LayoutItem item(int kind, const QString& text = QString())
{
    LayoutItem i;
    i.kind = kind;
    i.text = text;
    i.rect = QRect(0, 0, 10, 10);
    return i;
}

// Tests give each item a letter as its text, so this list shows the order of the items at a
// glance.
QStringList texts(const Layout& l)
{
    QStringList out;
    for (const LayoutItem& i : l.items)
        out << i.text;
    return out;
}

} // namespace

TEST(CanvasEditingPartialMoveTest, TheSpaceBarCyclesFourModesThatRestrictAMove)
{
    int mode = kMoveFree;
    QStringList shown;
    for (int n = 0; n < 4; ++n) {
        mode = nextPartialMove(mode);
        shown << partialMoveText(mode);
    }
    EXPECT_EQ(shown, QStringList({"Déplacement partiel horizontal", "Déplacement partiel vertical",
                                  "Déplacement partiel horizontal et vertical", ""}));
    EXPECT_EQ(mode, kMoveFree);

    struct Case {
        int mode;
        QPoint delta;
        QPoint moved;
    };
    // With kMoveOneAxis the longer component wins: (7,-3) becomes (7,0) and (-2,-3) becomes
    // (0,-3). The horizontal mode keeps its 7 even against a vertical -30.
    for (const Case c : {Case{kMoveFree, {7, -3}, {7, -3}}, Case{kMoveHorizontal, {7, -30}, {7, 0}},
                         Case{kMoveVertical, {70, -3}, {0, -3}}, Case{kMoveOneAxis, {7, -3}, {7, 0}},
                         Case{kMoveOneAxis, {-2, -3}, {0, -3}}})
        EXPECT_EQ(constrainedMove(c.delta, c.mode), c.moved) << c.mode << " " << c.delta.x() << "," << c.delta.y();
}

TEST(CanvasEditingEscapeKeyTest, UndoesOneThingInOrderAndNothingDuringABlockEdgeDrag)
{
    struct Case {
        EscapeContext context;
        EscapeAction action;
    };
    // Each row clears one more field than the row before, so the order of precedence can be read
    // downwards. The first field blocks every action while it is set.
    const Case cases[] = {
        {{true, true, true, kMoveVertical}, EscapeAction::Nothing},
        {{false, true, true, kMoveVertical}, EscapeAction::DropTool},
        {{false, false, true, kMoveVertical}, EscapeAction::CancelMouse},
        {{false, false, false, kMoveVertical}, EscapeAction::LeavePartialMove},
        {{false, false, false, kMoveFree}, EscapeAction::Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escapeAction(c.context), c.action) << int(c.action);
}

TEST(CanvasEditingItemDeletionTest, PacksTheItemsAndAnnulerBringsThemBackWithTheirPicture)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("zuv1.bmp");
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. Without it the later checks for existence would prove nothing.
    QFile(picture).open(QIODevice::WriteOnly);
    DesignerState s;
    s.layout.items = {item(kItemText, "a"), item(kItemImage, "b"), item(kItemText, "c"), item(kItemFrame, "d")};
    s.layout.items[1].imageFile = picture;
    s.layout.items[1].picture = files::SharedTemporaryFile(picture);
    // Listed from the higher index to the lower, so the test also shows that the selection need
    // not be sorted and that its order survives restoring.
    s.selection = {2, 1};

    deleteSelection(s);
    EXPECT_EQ(texts(s.layout), QStringList({"a", "d"}));
    EXPECT_TRUE(s.selection.isEmpty());
    EXPECT_TRUE(s.modified);
    // The snapshot still shows the image: its picture stays.
    EXPECT_TRUE(QFile::exists(picture));

    ASSERT_TRUE(restoreSnapshot(s));
    EXPECT_EQ(texts(s.layout), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(s.selection, QList<int>({2, 1}));
    EXPECT_TRUE(QFile::exists(picture));

    // Deleted again and the snapshot replaced by a later change: the
    // picture is used by nothing and goes.
    s.selection = {1};
    // This deletion takes a snapshot that still holds "b" and its picture. The takeSnapshot call
    // after it stores the layout without "b", which releases the last owner, and the file is
    // removed.
    deleteSelection(s);
    takeSnapshot(s);
    EXPECT_FALSE(QFile::exists(picture));

    // Nothing selected: no snapshot taken, nothing changed.
    s.undo.reset();
    s.modified = false;
    deleteSelection(s);
    EXPECT_FALSE(s.undo.has_value());
    EXPECT_FALSE(s.modified);
}

TEST(CanvasEditingItemOrderTest, FrontAndBackMoveTheSelectionKeepingItsOrder)
{
    Layout l;
    l.items = {item(kItemText, "a"), item(kItemText, "b"), item(kItemText, "c"), item(kItemText, "d")};
    // "c" and "a" go to the end but keep their order in the layout, giving b d a c. The result
    // lists their new places in the order of the selection: "c" at 3, "a" at 2.
    EXPECT_EQ(bringToFront(l, {2, 0}), QList<int>({3, 2}));
    EXPECT_EQ(texts(l), QStringList({"b", "d", "a", "c"}));
    // In b d a c, indexes 3 and 1 are "c" and "d". They move to the start as d c, so "c" is now at
    // 1 and "d" at 0.
    EXPECT_EQ(sendToBack(l, {3, 1}), QList<int>({1, 0}));
    EXPECT_EQ(texts(l), QStringList({"d", "c", "b", "a"}));
    EXPECT_TRUE(bringToFront(l, {}).isEmpty());
    EXPECT_EQ(allItems(l), QList<int>({0, 1, 2, 3}));
}

TEST(CanvasEditingItemOptionsTest, EachOptionDressesOnlyTheKindsItConcerns)
{
    Layout l;
    l.items = {item(kItemLine), item(kItemFrame), item(kItemText), item(kItemFormula)};
    const QList<int> all = allItems(l);

    // The result says whether anything changed, hence false for the same call below. Only the line
    // and the frame take the width of 2.
    EXPECT_TRUE(setDoubleLine(l, all, true));
    EXPECT_EQ(l.items[0].lineWidth, 2);
    EXPECT_EQ(l.items[1].lineWidth, 2);
    EXPECT_EQ(l.items[2].lineWidth, 1);
    EXPECT_FALSE(setDoubleLine(l, all, true));

    EXPECT_TRUE(setRoundedCorners(l, all, true));
    EXPECT_EQ(l.items[1].valueFlags, kRoundedCorners);
    EXPECT_EQ(l.items[0].valueFlags, 0);

    EXPECT_TRUE(setOverflow(l, all, Overflow::Continue));
    EXPECT_EQ(l.items[2].valueFlags, kContinues);
    // The overflow choices exclude each other: the formula had kContinues from the call before and
    // now holds kWithLastPart alone.
    EXPECT_TRUE(setOverflow(l, {3}, Overflow::BlockBottom));
    EXPECT_EQ(l.items[3].valueFlags, kWithLastPart);
    EXPECT_EQ(l.items[1].valueFlags, kRoundedCorners);

    EXPECT_EQ(optionTicks(l, {1}).roundedCorners, true);
    EXPECT_EQ(optionTicks(l, {1}).doubleLine, true);
    // With mixed items the overflow shown is that of the first one selected, so reversing the
    // selection changes the answer.
    EXPECT_EQ(optionTicks(l, {2, 3}).overflow, Overflow::Continue);
    EXPECT_EQ(optionTicks(l, {3, 2}).overflow, Overflow::BlockBottom);
    EXPECT_EQ(optionTicks(l, {}).doubleLine, false);

    EXPECT_TRUE(setOverflow(l, all, Overflow::None));
    EXPECT_EQ(l.items[3].valueFlags, 0);
    EXPECT_TRUE(setDoubleLine(l, {0}, false));
    EXPECT_EQ(l.items[0].lineWidth, 1);
    EXPECT_EQ(l.items[1].lineWidth, 2);
}

TEST(CanvasEditingPointingTextTest, TellsWhatTheItemIsAndWhereAFieldComesFrom)
{
    ScriptAnalysis a;
    ScriptObject clients;
    clients.name = "Clients";
    // "Nom" comes with a table and a column; "Total" has neither and is therefore described as a
    // calculated field.
    clients.fields = {{"Nom", "Client", "RaisonSociale", 10}, {"Total", "", "", 7}};
    a.objects << clients;
    Heading code;
    code.name = "Code du devis";
    code.number = 3;

    // The item's own text includes the statistic, but the expected message does not: the name is
    // taken from the heading with number 3.
    LayoutItem heading = item(kItemHeading, "Som(Code du devis)");
    heading.heading = 3;
    // Object and field are written here in lower case while the analysis has "Clients" and "Nom",
    // so the lookup must ignore case.
    LayoutItem field = item(kItemObjectField);
    field.name = "clients";
    field.expression = "nom";
    LayoutItem computed = field;
    computed.expression = "Total";
    // No such field is in the analysis, so the message falls back on the expression itself.
    LayoutItem gone = field;
    gone.expression = "Ancien";
    struct Case {
        LayoutItem item;
        QString text;
    };
    const Case cases[] = {
        {item(kItemText), "Zone texte. Clic droit : modifier"},
        {item(kItemFormula), "Formule. Clic droit : modifier"},
        {heading, "Champ \"Code du devis\""},
        {field, "Champ \"RaisonSociale\" de la table \"Client\""},
        {computed, "Champ calculé \"Total\""},
        {gone, "Champ \"Ancien\""},
        {item(kItemFrame), ""},
        {item(kItemImage), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointingText(c.item, a, {code}), c.text) << c.item.kind;
}
