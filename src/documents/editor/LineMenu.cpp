/*
 * Describes the line pop-up menu without drawing it: which entries are enabled or checked, where
 * each one sits, and which action it triggers. lineMenuStates works from a context alone, while
 * one table of places serves both directions, from entry to menu position and from a reported
 * click back to the entry. actionOf then turns that entry into a body action.
 */
#include "documents/editor/LineMenu.h"

#include "documents/editor/LineTypes.h"

namespace body {

namespace {

struct Placed {
    LineMenuEntry entry;
    const char* array;
    int index;
};

// Each pair of array and index may appear once only, or a click would find the first of the two
// rows. Positions without a row, such as 1 and 6 of MnuLigDevFac, give no entry when clicked.
constexpr Placed kPlaces[] = {
    {LineMenuEntry::Insert, "MnuLigDevFac", 0},
    {LineMenuEntry::Cut, "MnuLigDevFac", 2},
    {LineMenuEntry::Copy, "MnuLigDevFac", 3},
    {LineMenuEntry::Paste, "MnuLigDevFac", 4},
    {LineMenuEntry::Delete, "MnuLigDevFac", 5},
    {LineMenuEntry::Search, "MnuLigDevFac", 7},
    {LineMenuEntry::Spelling, "MnuLigDevFac", 8},
    {LineMenuEntry::Print, "MnuLigDevFac", 10},
    {LineMenuEntry::Repaginate, "MnuLigDevFac", 11},
    {LineMenuEntry::DocumentSurvey, "MnuLigDevFac", 13},
    {LineMenuEntry::Options, "MnuLigDevFac", 16},
    {LineMenuEntry::InsertLine, "MnuLigDevFacIns", 0},
    {LineMenuEntry::InsertSection, "MnuLigDevFacIns", 1},
    {LineMenuEntry::InsertSubSection, "MnuLigDevFacIns", 2},
    {LineMenuEntry::InsertSubtotal, "MnuLigDevFacIns", 3},
    {LineMenuEntry::FullScreen, "MnuLigDevFacAff", 0},
    {LineMenuEntry::IconBar, "MnuLigDevFacAff", 1},
    {LineMenuEntry::NotIncluded, "MnuLigDevFacOpt", 0},
    {LineMenuEntry::NotPrinted, "MnuLigDevFacOpt", 1},
    {LineMenuEntry::PageBreak, "MnuLigDevFacOpt", 2},
};

// The enumerator is the array index, so Count, one past the end, must not be passed.
EntryState& at(LineMenuStates& s, LineMenuEntry e) { return s[size_t(e)]; }

} // namespace

LineMenuStates lineMenuStates(const LineMenuContext& c)
{
    // Entries start enabled and unchecked; those not set below, such as Print and Repaginate, stay
    // so whatever the context.
    LineMenuStates s{};
    const bool free = !c.selection && c.editable;
    const bool continuation = isContinuation(c.type);
    // Inside a work: any line of its block but the work line itself.
    const bool inWork = c.nivOuv > 0 && c.type != kWork;
    const bool workComponent = isComponent(c.type, c.nivOuv);

    at(s, LineMenuEntry::Insert).enabled = free;
    // Sections and subtotals may not split a designation or a work. A line of type F at nivOuv 1
    // disables all three entries, whereas the work line itself leaves them enabled, since a line
    // put before it stands outside the work.
    at(s, LineMenuEntry::InsertSection).enabled = !continuation && !inWork;
    at(s, LineMenuEntry::InsertSubSection).enabled = !continuation && !inWork;
    at(s, LineMenuEntry::InsertSubtotal).enabled = !continuation && !inWork && c.type != kSubtotal;
    at(s, LineMenuEntry::Cut).enabled = c.selection;
    at(s, LineMenuEntry::Copy).enabled = c.selection;
    at(s, LineMenuEntry::Paste).enabled = free && c.clipboardLines;
    at(s, LineMenuEntry::Delete).enabled = c.editable;
    at(s, LineMenuEntry::Spelling).enabled = c.editable;
    at(s, LineMenuEntry::Search).enabled = !c.selection;
    at(s, LineMenuEntry::FullScreen).checked = c.pleinEcran;
    at(s, LineMenuEntry::IconBar).checked = c.barreIcones;
    at(s, LineMenuEntry::Options).enabled = free;
    // The pair is enabled, then checked: the mark shows the line's flag even when the entry cannot
    // be chosen.
    at(s, LineMenuEntry::NotIncluded) = {c.type != kSubtotal && !continuation && !workComponent, c.variante};
    at(s, LineMenuEntry::NotPrinted).checked = c.nonEdit;
    at(s, LineMenuEntry::PageBreak) = {!continuation, c.sautPage};
    return s;
}

MenuPlace placeOf(LineMenuEntry entry)
{
    for (const Placed& p : kPlaces)
        if (p.entry == entry)
            return {QString::fromLatin1(p.array), p.index};
    // Reached for Count only, as the other entries each have a row; the result has an empty name
    // and index -1.
    return {};
}

std::optional<LineMenuEntry> lineMenuEntry(const QString& titre, int index)
{
    // The index alone is ambiguous, 0 being used in all four arrays, so the name must match too.
    // Insert and Options have rows for placeOf but only open submenus, hence their exclusion here.
    for (const Placed& p : kPlaces)
        if (p.index == index && titre == QLatin1String(p.array) && p.entry != LineMenuEntry::Insert
            && p.entry != LineMenuEntry::Options)
            return p.entry;
    return std::nullopt;
}

std::optional<BodyAction> actionOf(LineMenuEntry entry)
{
    switch (entry) {
    case LineMenuEntry::InsertLine: return BodyAction::InsertLine;
    case LineMenuEntry::InsertSection: return BodyAction::InsertSection;
    case LineMenuEntry::InsertSubSection: return BodyAction::InsertSubSection;
    case LineMenuEntry::InsertSubtotal: return BodyAction::InsertSubtotal;
    case LineMenuEntry::Cut: return BodyAction::Cut;
    case LineMenuEntry::Copy: return BodyAction::Copy;
    case LineMenuEntry::Paste: return BodyAction::Paste;
    case LineMenuEntry::Delete: return BodyAction::DeleteLines;
    case LineMenuEntry::Search: return BodyAction::Search;
    case LineMenuEntry::Spelling: return BodyAction::SpellCheck;
    case LineMenuEntry::Print: return BodyAction::Print;
    case LineMenuEntry::DocumentSurvey: return BodyAction::DocumentSurvey;
    case LineMenuEntry::NotIncluded: return BodyAction::ToggleNotIncluded;
    case LineMenuEntry::NotPrinted: return BodyAction::ToggleNotPrinted;
    case LineMenuEntry::PageBreak: return BodyAction::TogglePageBreak;
    // Insert and Options also end here, along with the entries that the window handles itself.
    default: return std::nullopt;
    }
}

} // namespace body
