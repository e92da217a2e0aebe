/*
 * Checks the line menu's rules: which entries are enabled or ticked for a given context, and how a
 * menu position maps back to an entry and on to an editor action. Each context starts from
 * defaults plus a line type and work level, then changes the few fields under test. The resulting
 * states are indexed by entry value, which lets whole sets of enabled entries be compared at once.
 * No window is opened; the tests work on plain values.
 */
#include "documents/editor/LineMenu.h"

#include <gtest/gtest.h>

using namespace body;

namespace {

using E = LineMenuEntry;

// The entries each case expects enabled; every other entry disabled.
struct MenuCase {
    const char* name;
    // Complete input of the rule under test; the name appears only in failure messages.
    LineMenuContext context;
    std::vector<E> enabled;
};

// Walks the states by index, so the result comes out in ascending entry order. Comparing it with a
// list therefore requires that list to be sorted.
std::vector<E> enabledOf(const LineMenuStates& s)
{
    std::vector<E> v;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].enabled)
            v.push_back(E(i));
    return v;
}

// Fields not set here keep their defaults, which the tests rely on: an editable document, no
// selection, an empty clipboard and a visible icon bar.
LineMenuContext on(QChar type, int nivOuv = 0)
{
    LineMenuContext c;
    c.type = type;
    c.nivOuv = nivOuv;
    return c;
}

// Entries enabled whatever the state of the document.
const std::vector<E> kAlways = {E::Print, E::Repaginate, E::DocumentSurvey, E::FullScreen, E::IconBar, E::NotPrinted};

// Takes its argument by value, so adding the permanent entries leaves the shared list of a case
// untouched.
std::vector<E> with(std::vector<E> v)
{
    v.insert(v.end(), kAlways.begin(), kAlways.end());
    std::sort(v.begin(), v.end());
    return v;
}

TEST(LineMenuTest, EntryStatesFollowTheSelectionTheDocumentAndTheLine)
{
    LineMenuContext selected = on(u'F');
    selected.selection = true;
    LineMenuContext readOnly = on(u'F');
    readOnly.editable = false;
    readOnly.clipboardLines = true; // nothing can be pasted into it all the same
    LineMenuContext clip = on(u'F');
    clip.clipboardLines = true;
    LineMenuContext selectedClip = selected;
    selectedClip.clipboardLines = true;
    // Baseline for an ordinary line outside a work. Cut, Copy and Paste are absent because they
    // depend on a selection or on clipboard content.
    const std::vector<E> line = {E::Insert, E::InsertLine, E::InsertSection, E::InsertSubSection, E::InsertSubtotal,
                                 E::Delete,  E::Search,     E::Spelling,      E::Options,          E::NotIncluded,
                                 E::PageBreak};
    // Insert and Options are submenus. With a selection or a read-only document Insert itself is
    // disabled while the entries inside it keep their own enabled state, so both must be listed
    // separately. A selection also disables Paste, even with lines in the clipboard. Level matters
    // too: a supply at level 1 is a component and loses the section, subtotal and not-included
    // entries, whereas the work line at level 1 behaves like a line outside any work.
    const MenuCase cases[] = {
        {"a supply line", on(u'F'), with(line)},
        {"lines in the clipboard", clip, with([&] {
             // Works on a copy, so Paste does not leak into the later cases that reuse the list.
             auto v = line;
             v.push_back(E::Paste);
             return v;
         }())},
        {"a selection", selected,
         with({E::InsertLine, E::InsertSection, E::InsertSubSection, E::InsertSubtotal, E::Cut, E::Copy, E::Delete,
               E::Spelling, E::NotIncluded, E::PageBreak})},
        {"a selection with lines in the clipboard", selectedClip,
         with({E::InsertLine, E::InsertSection, E::InsertSubSection, E::InsertSubtotal, E::Cut, E::Copy, E::Delete,
               E::Spelling, E::NotIncluded, E::PageBreak})},
        {"a read-only document", readOnly,
         with({E::InsertLine, E::InsertSection, E::InsertSubSection, E::InsertSubtotal, E::Search, E::NotIncluded,
               E::PageBreak})},
        {"a subtotal", on(u'S'),
         with({E::Insert, E::InsertLine, E::InsertSection, E::InsertSubSection, E::Delete, E::Search, E::Spelling,
               E::Options, E::PageBreak})},
        {"a continuation text", on(u'E'),
         with({E::Insert, E::InsertLine, E::Delete, E::Search, E::Spelling, E::Options})},
        {"the work line", on(u'O', 1), with(line)},
        {"the work's text", on(u'\u00D6', 1),
         with({E::Insert, E::InsertLine, E::Delete, E::Search, E::Spelling, E::Options})},
        {"a component of a work", on(u'F', 1),
         with({E::Insert, E::InsertLine, E::Delete, E::Search, E::Spelling, E::Options, E::PageBreak})},
        {"a sub-work", on(u'o', 2),
         with({E::Insert, E::InsertLine, E::Delete, E::Search, E::Spelling, E::Options, E::PageBreak})},
    };
    for (const MenuCase& c : cases) {
        auto expected = c.enabled;
        // Some lists may be written in any order; vector equality would otherwise fail on order
        // alone.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(enabledOf(lineMenuStates(c.context)), expected) << c.name;
    }
}

TEST(LineMenuTest, CheckMarksShowTheFlagsAndTheWindowSettings)
{
    LineMenuContext c = on(u'F');
    c.variante = true;
    c.sautPage = true;
    // Set explicitly because the icon bar is ticked by default, as the second half of the test
    // confirms.
    c.barreIcones = false;
    LineMenuStates s = lineMenuStates(c);
    EXPECT_TRUE(s[size_t(E::NotIncluded)].checked);
    EXPECT_FALSE(s[size_t(E::NotPrinted)].checked);
    EXPECT_TRUE(s[size_t(E::PageBreak)].checked);
    EXPECT_FALSE(s[size_t(E::FullScreen)].checked);
    EXPECT_FALSE(s[size_t(E::IconBar)].checked);

    // Starting again from the defaults drops the earlier flags, so a tick that leaked from one
    // flag to another entry would show.
    c = on(u'F');
    c.nonEdit = true;
    c.pleinEcran = true;
    s = lineMenuStates(c);
    EXPECT_FALSE(s[size_t(E::NotIncluded)].checked);
    EXPECT_TRUE(s[size_t(E::NotPrinted)].checked);
    EXPECT_TRUE(s[size_t(E::FullScreen)].checked);
    EXPECT_TRUE(s[size_t(E::IconBar)].checked);
}

TEST(LineMenuTest, EveryChosenEntryIsFoundBackFromItsArrayAndIndex)
{
    // Covers every value below Count, so a newly added entry must have a place that leads back to
    // it, or be excluded like the two submenus.
    for (int i = 0; i < int(E::Count); ++i) {
        const E e = E(i);
        const MenuPlace p = placeOf(e);
        // Stops at once on an entry without a menu array, since the lookup after it would be
        // meaningless.
        ASSERT_FALSE(p.array.isEmpty()) << i;
        if (e == E::Insert || e == E::Options) {
            EXPECT_FALSE(lineMenuEntry(p.array, p.index)) << "a submenu reports no choice";
            continue;
        }
        EXPECT_EQ(lineMenuEntry(p.array, p.index), e) << i;
    }
    // Positions that hold no entry must give an empty result rather than a neighbouring entry.
    EXPECT_FALSE(lineMenuEntry(QStringLiteral("MnuLigDevFac"), 1)) << "a separator";
    EXPECT_FALSE(lineMenuEntry(QStringLiteral("MnuColDevFac"), 2)) << "another menu";
    EXPECT_FALSE(lineMenuEntry(QString(), -1));
    EXPECT_EQ(actionOf(E::Delete), BodyAction::DeleteLines);
    EXPECT_EQ(actionOf(E::InsertSubSection), BodyAction::InsertSubSection);
    // Not every entry has an editor action; callers must handle the empty result for entries such
    // as these two.
    EXPECT_FALSE(actionOf(E::Repaginate));
    EXPECT_FALSE(actionOf(E::FullScreen));
}

} // namespace
