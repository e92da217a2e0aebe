/*
 * Turns the names written in a layout into blocks to print now or later. In ImprimeBlocs the part
 * before "..." is printed and the part after it is registered: as page footers with option 1, or
 * as blocks printed when a group closes with option 2. A footer's height is taken off
 * usableBottom_ when registered and given back when it is printed, with pendingFooters_ telling
 * which heights are held. Groups keep list bookmarks, so that their closing blocks read the data
 * of their opening.
 */
#include "core/messages/AfficheMessage.h"
#include "printing/engine/BlockNames.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"
#include "printing/layouts/LayoutBlock.h"

// What the layout language asks of the blocks: lists of blocks printed,
// page headers and groups registered and closed, blocks changed.
namespace printing {

// An unknown name gives -1, which printName ignores.
int PrintEngine::blockIndex(const QString& name) const { return blockNames_.value(nameKey(name), -1); }

const QList<int>& PrintEngine::blockItems(int block) const { return blocks_[block].items; }

const QString& PrintEngine::blockPositions(int block) const { return blocks_[block].positions; }

void PrintEngine::ImprimeBloc(int number)
{
    if (!stop_)
        printName(number);
}

void PrintEngine::ImprimeBlocs(const QString& text, int options)
{
    if (stop_)
        return;
    bool isNumber = false;
    const int number = text.trimmed().toInt(&isNumber);
    // A plain number is a block index and prints directly, with no room check and no registration.
    if (isNumber) {
        printName(number);
        return;
    }
    if (options & 2) {
        for (const Group& g : std::as_const(groups_))
            if (nameKey(g.text) == nameKey(text)) {
                // The same group opened again closes its former instance first. This changes
                // groups_, so the loop must end right after.
                FermeGroupe(text);
                break;
            }
    }
    // A page holding nothing but its header keeps a block too tall for it:
    // breaking would only add a page of headers and footers.
    if (!inPageHeader_ && pageStarted_ && printedSinceHeader_ && HauteurBloc(text) > EspaceLibrePage()) {
        FinPage();
        NouvellePage();
    }
    bool registered = false;
    for (const QString& h : std::as_const(pageHeaders_))
        registered = registered || nameKey(h) == nameKey(text);

    // "Head...Foot" has its dots at 4: the first 4 characters are printed and the text from 7 on
    // is registered.
    const qsizetype dots = text.indexOf(QStringLiteral("..."));
    if (dots >= 0 && !pageStarted_)
        NouvellePage();
    // A registered header is not printed by its statement again, except while the page header
    // itself is being printed.
    if (!registered || inPageHeader_) {
        // What a statement registers as page header is the page's header.
        // Registered on a page holding only its header, it is printed as
        // every later page will print it.
        const bool printedBefore = printedSinceHeader_;
        const bool asHeader = (options & 1) && !printedBefore && !inPageHeader_;
        if (asHeader)
            deferBottoms_ = true;
        printList(dots >= 0 ? text.left(dots) : text);
        if (asHeader)
            deferBottoms_ = false;
        // Put back because a header is not content: the next block would otherwise be able to
        // break a page that holds nothing else.
        if (options & 1)
            printedSinceHeader_ = printedBefore;
    }
    if (dots >= 0)
        registerList(text, text.mid(dots + 3), options);
    if ((options & 1) && !registered)
        pageHeaders_ << text;
}

void PrintEngine::printList(const QString& list)
{
    for (const QString& n : listedNames(list, false)) {
        if (stop_)
            return;
        printName(blockIndex(n));
    }
}

void PrintEngine::registerList(const QString& text, const QString& list, int options)
{
    Group group;
    group.text = text;
    for (const QString& n : listedNames(list, false)) {
        const int b = blockIndex(n);
        // A block hidden at this moment is left out for good, so no room is held for it.
        if (b < 0 || layout_.blocks[b].hidden)
            continue;
        if (options & 1) {
            // A footer 40 high lowers a bottom of 1000 to 960. Registered twice, it must take its
            // room once, since it is given back once.
            if (!pendingFooters_.contains(b)) {
                pendingFooters_ << b;
                usableBottom_ -= layout_.blocks[b].height;
            }
        } else if (options & 2) {
            group.blocks << n;
        }
    }
    // A group with no block to print is not kept. The bookmarks follow the order of the open
    // lists, by which closeGroups matches them.
    if (!group.blocks.isEmpty()) {
        if (language())
            for (ScriptList* l : language()->openLists())
                group.bookmarks << l->bookmark();
        groups_ << group;
    }
}

void PrintEngine::FermeGroupe(const QString& text)
{
    if (groups_.isEmpty())
        return;
    // With groups A, B and C, closing B prints A then B and leaves C. An empty or unmatched text
    // closes them all. The search runs from the end, so the latest of equal names is found.
    qsizetype last = groups_.size() - 1;
    if (!text.isEmpty()) {
        for (qsizetype g = groups_.size() - 1; g >= 0; --g)
            if (nameKey(groups_[g].text) == nameKey(text)) {
                last = g;
                break;
            }
    }
    closeGroups(0, last + 1);
}

void PrintEngine::closeGroupsFrom(int first)
{
    if (first >= 0 && first < groups_.size())
        closeGroups(first, groups_.size());
}

void PrintEngine::closeGroups(qsizetype first, qsizetype end)
{
    const QList<ScriptList*> lists = language() ? language()->openLists() : QList<ScriptList*>();
    QList<QVariant> saved;
    // The present positions are kept to be restored at the end, as each group below moves the
    // lists back to its own.
    for (ScriptList* l : lists)
        saved << l->bookmark();
    const QList<Group> closing = groups_.mid(first, end - first);
    // Taken out before anything prints, so that the groups being closed are no longer listed while
    // their blocks print.
    groups_.remove(first, end - first);
    for (const Group& g : closing) {
        // A list opened after the group has no bookmark in it and is left where it is.
        for (qsizetype l = 0; l < lists.size() && l < g.bookmarks.size(); ++l)
            lists[l]->setBookmark(g.bookmarks[l]);
        for (const QString& n : g.blocks) {
            const int b = blockIndex(n);
            // A block also waiting as footer is printed here instead, so its room comes back first
            // and it no longer waits.
            if (pendingFooters_.removeOne(b))
                usableBottom_ += layout_.blocks[b].height;
            printName(b);
        }
    }
    for (qsizetype l = 0; l < lists.size(); ++l)
        lists[l]->setBookmark(saved[l]);
}

void PrintEngine::closePageHeadersFrom(int first)
{
    if (first < 0 || first >= pageHeaders_.size())
        return;
    for (qsizetype h = first; h < pageHeaders_.size(); ++h) {
        const qsizetype dots = pageHeaders_[h].indexOf(QStringLiteral("..."));
        if (dots < 0)
            continue;
        for (const QString& n : listedNames(pageHeaders_[h].mid(dots + 3), false)) {
            const int b = blockIndex(n);
            // Footers no longer waiting are skipped. The others regain their room before printing,
            // so that they fit where it was held.
            if (pendingFooters_.removeOne(b)) {
                usableBottom_ += layout_.blocks[b].height;
                printName(b);
            }
        }
    }
    // Shortened last, since the loop still reads the entries being dropped.
    pageHeaders_.resize(first);
}

void PrintEngine::setFirstPageHeader(const QString& text)
{
    if (pageHeaders_.isEmpty())
        pageHeaders_ << text;
    else
        pageHeaders_[0] = text;
}

void PrintEngine::changeBlock(const QString& name, std::optional<bool> hidden, std::optional<bool> breakBefore,
                              std::optional<bool> breakAfter, std::optional<bool> atBottom, std::optional<bool> empty,
                              bool temporary)
{
    const int b = blockIndex(name);
    if (b < 0)
        return;
    LayoutBlock& block = layout_.blocks[b];
    // The first temporary change keeps the block as it was. A second one before the printing must
    // not replace that copy, or the first change would become permanent.
    if (temporary && !restoreAfterPrint_.contains(b))
        restoreAfterPrint_.insert(b, block);
    // An option without a value leaves its flag as it is.
    block.hidden = hidden.value_or(block.hidden);
    block.breakBefore = breakBefore.value_or(block.breakBefore);
    block.breakAfter = breakAfter.value_or(block.breakAfter);
    block.atBottom = atBottom.value_or(block.atBottom);
    block.empty = empty.value_or(block.empty);
}

} // namespace printing
