/*
 * Keeps a running statistic for each aggregate, fed by the record its list currently stands on.
 * updateAggregates compares the list's bookmark with the one last counted and, when it differs,
 * adds the number statisticInput reads from the item. forgetList clears that memory so that the
 * same record can count again, leaving the accumulated value untouched.
 */
#include "platform/runtime/Conversions.h"
#include "printing/engine/BlockNames.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/ItemValues.h"
#include "printing/engine/PrintEngine.h"

#include <algorithm>

// The statistics of items (sum, count, average, minimum, maximum) over the
// records of a list, counted once for each record the list moves to.
namespace printing {

QString PrintEngine::headingList(int heading) const
{
    for (const Heading& h : type_.headings)
        if (h.number == heading)
            return h.table.section(QLatin1Char(';'), 0, 0).trimmed();
    return QString();
}

double PrintEngine::statisticInput(int i)
{
    const LayoutItem& item = layout_.items[i];
    QVariant value;
    if (item.kind == kItemHeading)
        value = resolver().heading(*this, i);
    else if (item.kind == kItemObjectField)
        value = resolver().objectField(*this, i);
    else
        value = rawValue(i);
    // A value that is not numeric enters as 0, so it still weighs in an average and can become the
    // minimum or maximum.
    return runtime::IsNumeric(value) ? runtime::CDbl(value) : 0;
}

void PrintEngine::forgetList(const QString& name)
{
    for (Aggregate& a : aggregates_)
        if (nameKey(a.list) == nameKey(name)) {
            a.counted = false;
            a.bookmark = QVariant();
        }
}

void PrintEngine::updateAggregates()
{
    if (aggregates_.isEmpty() || !language())
        return;
    for (Aggregate& a : aggregates_) {
        ScriptList* list = language()->list(a.list);
        if (!list || !list->positioned())
            continue;
        const QVariant mark = list->bookmark();
        // Repeated calls on one record count it once: standing on A, A, B, A counts three records.
        if (a.counted && mark == a.bookmark)
            continue;
        // Marked before the value is read, so a read that throws is not tried again for this
        // record.
        a.bookmark = mark;
        a.counted = true;
        const LayoutItem& item = layout_.items[a.item];
        const double v = statisticInput(a.item);
        const int stat = item.valueFlags & kStatistics;
        if (stat & kStatisticSum) {
            a.value += v;
        } else if (stat & kStatisticCount) {
            a.value += 1;
        } else if (stat & kStatisticAverage) {
            // The total and count are kept apart from the result: 10 then 20 gives 30 / 2 = 15.
            a.total += v;
            a.count += 1;
            a.value = a.total / a.count;
        } else if (stat & kStatisticMinimum) {
            // The value held before the first record takes part in this comparison.
            a.value = std::min(a.value, v);
        } else if (stat & kStatisticMaximum) {
            a.value = std::max(a.value, v);
        }
    }
}

} // namespace printing
