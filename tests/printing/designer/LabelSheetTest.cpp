/*
 * Covers label sheet settings and the designer's one-step undo. Label sizes are stored in whole
 * canvas units but shown and typed in millimetres, so values pass through labelFields on the way
 * out and applyLabelFields on the way back, and rounding must not alter a setting that the user
 * left alone. The undo test follows takeSnapshot, restoreSnapshot and newLayout on one
 * DesignerState.
 */
#include "printing/designer/LabelSheet.h"

#include <gtest/gtest.h>

using namespace printing;
using namespace printing::designer;

namespace {

LayoutBlock block(const QString& name, int height)
{
    LayoutBlock b;
    b.name = name;
    b.height = height;
    return b;
}

} // namespace

TEST(LabelSheetTest, ANewLayoutsLabelsAreAHundredByFiftyMillimetresInCanvasUnits)
{
    const LabelSettings fresh;
    EXPECT_EQ(fresh.width, millimetresToUnits(100));
    EXPECT_EQ(fresh.height, millimetresToUnits(50));
    const LabelFields shown = labelFields(fresh);
    EXPECT_DOUBLE_EQ(shown.width, 100.0);
    EXPECT_DOUBLE_EQ(shown.height, 50.0);
    EXPECT_EQ(shown.across, 1);
}

TEST(LabelSheetTest, MillimetresTypedComeBackAsTyped)
{
    for (const double typed : {0.0, 0.5, 1.0, 2.5, 26.7, 50.0, 60.0, 60.5, 100.0, 297.0}) {
        const int units = millimetresToUnits(typed);
        EXPECT_DOUBLE_EQ(unitsToMillimetres(units), typed) << typed;
    }
}

TEST(LabelSheetTest, OnlyTheFieldsChangedAreStored)
{
    struct Case {
        const char* what;
        LabelFields typed;
        bool changed;
        LabelSettings stored;
    };
    // A width of 101 units shows as 26.7 mm, which stores back as 101, not 100.9.
    LabelSettings odd;
    odd.width = 101;
    const LabelFields asShown = labelFields(odd);
    // Fields equal to what was shown keep their stored units, so the width stays 101 in the third
    // row while the gaps of 2 and 3.5 mm become 8 and 13. In the last row zero across is raised to
    // one, the value already stored, so it does not count as a change.
    const Case cases[] = {
        {"nothing changed", asShown, false, odd},
        {"a new width", {60.5, asShown.height, 0, 0, 1}, true, {229, odd.height, 0, 0, 1}},
        {"gaps and three across", {asShown.width, asShown.height, 2, 3.5, 3}, true, {101, odd.height, 8, 13, 3}},
        {"none across stays one", {asShown.width, asShown.height, 0, 0, 0}, false, odd},
    };
    for (const Case& c : cases) {
        LabelSettings labels = odd;
        EXPECT_EQ(applyLabelFields(labels, c.typed), c.changed) << c.what;
        EXPECT_EQ(labels.width, c.stored.width) << c.what;
        EXPECT_EQ(labels.height, c.stored.height) << c.what;
        EXPECT_EQ(labels.gapAcross, c.stored.gapAcross) << c.what;
        EXPECT_EQ(labels.gapDown, c.stored.gapDown) << c.what;
        EXPECT_EQ(labels.across, c.stored.across) << c.what;
    }
}

TEST(LabelSheetUndoSnapshotTest, GivesBackBlocksItemsSelectionAndScriptOnce)
{
    DesignerState s;
    // Without a snapshot there is nothing to restore, and the call says so.
    EXPECT_FALSE(restoreSnapshot(s));
    s.layout.script = "Imprimer A";
    s.layout.blocks = {block("A", 30)};
    s.layout.items = {LayoutItem()};
    s.selection = {0};
    // The snapshot has to be taken before the edits below, since it is a copy of the state at this
    // moment.
    takeSnapshot(s);
    s.layout.script = "Imprimer B";
    s.layout.blocks = {block("B", 20)};
    s.layout.items.clear();
    s.selection.clear();

    ASSERT_TRUE(restoreSnapshot(s));
    EXPECT_EQ(s.layout.script, "Imprimer A");
    EXPECT_EQ(s.layout.blocks.value(0).name, "A");
    EXPECT_EQ(s.layout.items.size(), 1);
    EXPECT_EQ(s.selection, QList<int>({0}));
    // Restoring uses the snapshot up: a second call fails and leaves the restored script in place.
    EXPECT_FALSE(restoreSnapshot(s));
    EXPECT_EQ(s.layout.script, "Imprimer A");

    takeSnapshot(s);
    // Starting a new layout drops the pending snapshot, so an undo cannot bring the previous
    // layout back into it.
    newLayout(s);
    EXPECT_FALSE(s.undo.has_value());
}
