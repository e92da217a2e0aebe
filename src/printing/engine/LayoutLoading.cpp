/*
 * Turns the stored, given or designer's layout into the state the engine prints from: block tops
 * and names, each block's items with their position letters, the statistics to keep and the page
 * sizes. loadLayout runs once an edition, after start has filled edition_; when it refuses, stop_
 * is set and no copy prints. Block tops must be in place before distributeItems, which shares out
 * the items by comparing their rectangles with the blocks.
 */
#include "company/lifecycle/BasesSociete.h"
#include "core/messages/AfficheMessage.h"
#include "printing/engine/BlockNames.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PageDevice.h"
#include "printing/engine/PrintEngine.h"
#include "printing/layouts/LayoutStore.h"

#include <algorithm>

// The layout of an edition made ready to print: read, checked against the
// list it prints, its items handed to the blocks they are drawn with.
namespace printing {

namespace {

// Field names of a sort order, compared without their tables.
QStringList sortFields(const QString& order)
{
    // "[Clients].[Nom], Ville" gives NOM and VILLE. Whatever follows the field stays part of it,
    // so "Nom DESC" and "Nom" count as different orders.
    QStringList out;
    for (QString f : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        f = f.trimmed().toUpper();
        const qsizetype dot = f.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            f = f.mid(dot + 1);
        f.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        out << f;
    }
    return out;
}

} // namespace

// Returns false in every case, so that loadLayout can tell the user and give up in one return
// statement. stop_ then keeps finish from ending the document as if it had printed.
bool PrintEngine::refusedLayout(const QString& text)
{
    AfficheMessage(text, QStringLiteral("Erreur"));
    stop_ = true;
    return false;
}

bool PrintEngine::loadLayout()
{
    // Entries are appended further down and hold item indexes, so those of the previous layout
    // must go first.
    aggregates_.clear();
    type_ = EditionType();
    const auto& services = engineServices();
    std::optional<EditionType> type = services.loadEditionType
                                          ? services.loadEditionType(edition_.TypeEdition)
                                          : readEditionType(headingsFilePath(), edition_.TypeEdition);
    if (type)
        type_ = *type;
    // The engine's device learns the orientation before line heights and page sizes are asked for
    // below.
    if (services.device)
        services.device->setLandscape(type_.landscape);

    // A test print keeps what loadDesignerLayout left in layout_. Otherwise a given layout goes
    // before the loading service, and the service before the base of editions. layout_ is emptied
    // first, so a layout that is not found has no blocks and is refused below.
    if (!edition_.Essai) {
        layout_ = Layout();
        std::optional<Layout> stored = givenLayout_ ? givenLayout_
                                       : services.loadLayout
                                           ? services.loadLayout(edition_.TypeEdition, edition_.NumParam)
                                           : readLayout(baseEditions().get(), edition_.TypeEdition, edition_.NumParam);
        if (stored)
            layout_ = *stored;
    }
    // 0 becomes 1 and 12 becomes 9, so the count of gaps in the label width below, one less than
    // the labels, cannot be negative.
    layout_.labelsAcross = std::clamp(layout_.labelsAcross, 1, 9);

    // The fields must be the same and in the same order. Without a calling list, or with a blank
    // sort order in the layout, nothing is checked.
    if (edition_.Appelant && !layout_.sortOrder.trimmed().isEmpty()) {
        const QString current = edition_.Appelant->orderBy();
        if (sortFields(layout_.sortOrder) != sortFields(current))
            return refusedLayout(QStringLiteral("!#Le paramétrage sélectionné ne fonctionne que ")
                                 + QStringLiteral("si la liste courante est classée par \"") + layout_.sortOrder
                                 + QStringLiteral("\".@Elle est actuellement classée par \"") + current
                                 + QStringLiteral("\"."));
    }
    if (layout_.blocks.isEmpty())
        return refusedLayout(QStringLiteral("!#Paramétrage inexistant"));
    if (layout_.items.isEmpty())
        return refusedLayout(QStringLiteral("!#Paramétrage vide"));

    // Blocks are stacked without gaps: heights 40, 60 and 20 give tops 0, 40 and 100. When two
    // blocks share a name key, the later one is found by it.
    int top = 0;
    blockNames_.clear();
    for (int b = 0; b < layout_.blocks.size(); ++b) {
        layout_.blocks[b].top = top;
        top += layout_.blocks[b].height;
        blockNames_.insert(nameKey(layout_.blocks[b].name), b);
    }
    distributeItems();

    // The limit is one and a half lines. On the default device a font size of 10 has lines of 16
    // units, so a rectangle 24 high is multi-line and one 23 high is not.
    for (int i = 0; i < layout_.items.size(); ++i) {
        LayoutItem& item = layout_.items[i];
        if (item.rect.height() >= 1.5 * device().lineHeight(item))
            item.displayFlags |= kMultiLine;
        else
            item.displayFlags &= ~kMultiLine;
        if (item.kind == kItemFormula && language())
            item.expression = language()->prepareExpression(item.expression);
        // With an expression, the list is the item's name, or the expression itself when the name
        // is blank; a heading without an expression takes its table's list. An item that ends up
        // with no list gets no aggregate.
        if (item.valueFlags & kStatistics) {
            Aggregate a;
            a.item = i;
            if (!item.expression.trimmed().isEmpty())
                a.list = item.name.trimmed().isEmpty() ? item.expression : item.name;
            else if (item.kind == kItemHeading)
                a.list = headingList(item.heading);
            if (a.list.trimmed().isEmpty())
                continue;
            // The default start of 0 would already lie below every positive value, so a minimum
            // starts high.
            if (item.valueFlags & kStatisticMinimum)
                a.value = 1e10;
            aggregates_ << a;
        }
    }

    // Three labels of 200 with gaps of 10 make a page 620 wide, with columns of 200. Without
    // labels, an item reaching past the device's width widens the page, and the page is one
    // column.
    if (layout_.labels) {
        pageWidth_ = layout_.labelsAcross * layout_.labelWidth + (layout_.labelsAcross - 1) * layout_.labelGapAcross;
        columnWidth_ = layout_.labelWidth;
    } else {
        pageWidth_ = device().pageWidth();
        for (const LayoutItem& item : std::as_const(layout_.items))
            pageWidth_ = std::max(pageWidth_, item.rect.right());
        columnWidth_ = pageWidth_;
    }
    pageHeight_ = device().pageHeight();
    return true;
}

// Gives a data item to one block only, and a drawn item to each block it touches. items and
// positions grow together, so the letter at an index belongs to the item at that index. Needs at
// least one block, which loadLayout has checked.
void PrintEngine::distributeItems()
{
    blocks_ = QList<Block>(layout_.blocks.size());
    for (int i = 0; i < layout_.items.size(); ++i) {
        const LayoutItem& item = layout_.items[i];
        if (isDataItem(item.kind)) {
            // The last block whose top is not below the item's top wins: with tops 0, 40 and 100,
            // an item at 40 goes to the second block. An item above all tops stays with the first.
            int owner = 0;
            for (int b = 0; b < layout_.blocks.size(); ++b)
                if (layout_.blocks[b].top <= item.rect.top())
                    owner = b;
            blocks_[owner].items << i;
            blocks_[owner].positions += QLatin1Char('I');
            if (item.valueFlags & kWithLastPart)
                blocks_[owner].lastPart = true;
            continue;
        }
        int top = item.rect.top();
        int bottom = item.rect.bottom();
        // The ends are drawn in so that an item resting on a border does not count for the
        // neighbouring block. A line from 38 is taken from 40 and misses a block whose bottom is
        // 40; a frame ending at 40 is taken to 39 and misses a block starting there.
        if (item.kind == kItemLine) {
            top += 2;
            bottom -= 2;
        } else if (item.kind == kItemFrame) {
            bottom -= 1;
        }
        for (int b = 0; b < layout_.blocks.size(); ++b) {
            const LayoutBlock& block = layout_.blocks[b];
            if (top >= block.bottom() || bottom < block.top)
                continue;
            // An item from 20 to 120 over blocks 0-40, 40-100 and 100-160 gets H in the first, X
            // in the second and B in the third.
            const bool above = top < block.top;
            const bool below = bottom > block.bottom();
            blocks_[b].items << i;
            blocks_[b].positions += QLatin1Char(above ? (below ? 'X' : 'B') : (below ? 'H' : 'I'));
        }
    }
    // Repeated headings of a block are told apart by their occurrence, in
    // reading order.
    for (Block& block : blocks_) {
        QHash<int, QList<int>> byHeading;
        for (int i : std::as_const(block.items))
            if (layout_.items[i].kind == kItemHeading)
                byHeading[layout_.items[i].heading] << i;
        for (QList<int> same : std::as_const(byHeading)) {
            if (same.size() < 2)
                continue;
            QList<int> places;
            for (int i : same)
                places << int(block.items.indexOf(i));
            // The order is that of left plus top: an item at left 10, top 50 (60) comes before one
            // at left 300, top 10 (310). Equal sums keep the layout's order.
            std::stable_sort(same.begin(), same.end(), [this](int a, int b) {
                const QRect& ra = layout_.items[a].rect;
                const QRect& rb = layout_.items[b].rect;
                return ra.left() + ra.top() < rb.left() + rb.top();
            });
            // Only the slots these items already hold are filled again, so the block's other items
            // keep their places. Occurrences count from 0.
            std::sort(places.begin(), places.end());
            for (int n = 0; n < same.size(); ++n) {
                layout_.items[same[n]].occurrence = n;
                block.items[places[n]] = same[n];
            }
        }
    }
}

} // namespace printing
