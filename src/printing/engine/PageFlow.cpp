/*
 * Begins and ends pages around the shared position line_ and the limit usableBottom_, and measures
 * the room between them. NouvellePage resets both and prints the page headers; FinPage prints the
 * deferred bottom blocks, then the footers, and only then closes the page on the spool or the
 * driver. inPageHeader_ is raised during both, so a FinPage reached from inside them returns at
 * once.
 */
#include "printing/engine/BlockNames.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"
#include "printing/layouts/LayoutBlock.h"

#include <algorithm>

// Pages begun and ended, with their headers, bottom blocks and footers, and
// the space a page still has.
namespace printing {

// The drawing outputs fill the space a bottom block leaves above it; the
// recording outputs only move down (the replay fills it).
void PrintEngine::fillEmptyTo(int line)
{
    if (line > line_ && usesDriver())
        engineServices().drivers.value(output_)->fillEmpty(*this, EmptySpace{column_, line_, line - line_, lastBlock_});
    // A target above the current line changes nothing: the position never moves back up.
    line_ = std::max(line_, line);
}

void PrintEngine::NouvellePage()
{
    if (stop_)
        return;
    pageStarted_ = true;
    if (recording()) {
        spool_.startPage();
    } else if (usesDriver() && !engineServices().drivers.value(output_)->startPage(*this)) {
        stop_ = true;
        return;
    }
    box_[0] = box_[1] = 32000;
    box_[2] = box_[3] = 0;
    line_ = column_ = 0;
    usableBottom_ = pageHeight_;
    inPageHeader_ = deferBottoms_ = true;
    // A copy is walked, so the registered headers may change while they print.
    const QStringList headers = pageHeaders_;
    for (const QString& h : headers)
        ImprimeBlocs(h, 1);
    inPageHeader_ = deferBottoms_ = false;
    printedSinceHeader_ = false;
}

void PrintEngine::FinPage()
{
    // With no page open this does nothing, so printCopy and finish can both call it.
    if (stop_ || inPageHeader_ || !pageStarted_)
        return;
    inPageHeader_ = true;
    if (!deferred_.isEmpty()) {
        int height = 0;
        for (const Deferred& d : std::as_const(deferred_))
            height += layout_.blocks[d.block].height;
        // Bottom blocks of 30 and 20 on a page usable down to 1500 start at 1450, or at the
        // current line if that is already lower.
        fillEmptyTo(usableBottom_ - height);
        const QList<Deferred> bottoms = deferred_;
        deferred_.clear();
        for (const Deferred& d : bottoms)
            printDirect(d.block, nullptr, &d.values);
    }
    const QList<int> footers = pendingFooters_;
    pendingFooters_.clear();
    for (int b : footers) {
        // The limit moves down by the footer's own height just before it prints, which gives it
        // its room.
        usableBottom_ += layout_.blocks[b].height;
        printName(b);
    }
    if (recording()) {
        spool_.endPage(box_[0], box_[1], box_[2], box_[3]);
        if (output_ == QLatin1Char(kOutputScreen))
            printing::callForm(engineServices().preview, kCallPageEnd);
    } else if (usesDriver() && !engineServices().drivers.value(output_)->endPage(*this)) {
        stop_ = true;
    }
    // The form is told before the number goes up, so it still sees the number of the page just
    // ended.
    callForm(kCallPageEnd);
    ++page_;
    if (language())
        language()->setVariable(QStringLiteral("Page"), page_);
    // With a first page of 1 and PageDebut 3, ending page 2 makes page_ 3 and brings the real
    // output back in time for page 3.
    if (!rememberedOutput_.isNull() && page_ >= edition_.PageDebut) {
        output_ = rememberedOutput_;
        rememberedOutput_ = QChar();
    }
    lastBlock_ = -1;
    pageStarted_ = false;
    inPageHeader_ = false;
}

// What room a page has left, and what blocks take of it.

int PrintEngine::EspaceLibrePage() const { return pageStarted_ ? usableBottom_ - line_ : pageHeight_; }

// A number is a block's index; anything else is a list of names, in which "..." counts as a comma.
// The sum stops before a block that breaks before itself and after one that breaks after: heights
// 40, 60 (break after) and 20 give 100. Hidden blocks add no height, but their breaks still count.
int PrintEngine::HauteurBloc(const QVariant& which) const
{
    bool isNumber = false;
    const int number = which.toString().trimmed().toInt(&isNumber);
    if (isNumber) {
        if (number < 0 || number >= layout_.blocks.size() || layout_.blocks[number].hidden)
            return 0;
        return layout_.blocks[number].height;
    }
    int height = 0;
    for (const QString& n : listedNames(which.toString().replace(QStringLiteral("..."), QStringLiteral(",")), true)) {
        const int b = blockIndex(n);
        if (b < 0)
            continue;
        const LayoutBlock& block = layout_.blocks[b];
        if (block.breakBefore)
            break;
        if (!block.hidden)
            height += block.height;
        if (block.breakAfter)
            break;
    }
    return height;
}

// The item cut into the most parts decides, among those that are multi-line and may continue. A
// known block gives at least 1, an unknown name 0.
int PrintEngine::NombreLignesBloc(const QString& name)
{
    const int b = blockIndex(name);
    if (b < 0)
        return 0;
    int parts = 1;
    for (int i : std::as_const(blocks_[b].items)) {
        const LayoutItem& item = layout_.items[i];
        if (!(item.valueFlags & kContinues) || !(item.displayFlags & kMultiLine))
            continue;
        parts = std::max(parts, int(cutToFit(i, blockValue(i)).size()));
    }
    return parts;
}

} // namespace printing
