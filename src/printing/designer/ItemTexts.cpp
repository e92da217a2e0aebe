/*
 * Builds the texts shown on data items by wrapping a name in the function of its statistic flag.
 */
#include "printing/designer/ItemTexts.h"

namespace printing::designer {

QString TexteStat(const QString& text, int valueFlags)
{
    struct Wrap {
        int flag;
        const char* head;
    };
    // Tested in this order and the first match wins: flags 20 (4 and 16) give "Som(".
    static constexpr Wrap wraps[] = {{4, "Som("}, {8, "Cum("}, {16, "Nbr("}, {32, "Moy("}, {64, "Min("}, {128, "Max("}};
    for (const Wrap& w : wraps)
        if (valueFlags & w.flag)
            return QLatin1String(w.head) + text + QLatin1Char(')');
    return text;
}

void nameHeadingItems(QList<LayoutItem>& items, const QList<Heading>& headings)
{
    for (LayoutItem& item : items) {
        if (item.kind != kItemHeading)
            continue;
        // An item whose heading number is not listed keeps its text.
        for (const Heading& h : headings)
            if (h.number == item.heading) {
                item.text = TexteStat(h.name, item.valueFlags);
                break;
            }
    }
}

} // namespace printing::designer
