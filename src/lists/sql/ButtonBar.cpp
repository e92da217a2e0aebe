/*
 * Turns a semicolon-separated button-bar string into typed entries, then tells from those entries
 * whether the bar does nothing but close its window.
 */
#include "lists/sql/ButtonBar.h"

#include "platform/ctl/VirtualKeys.h"
#include "platform/runtime/Conversions.h"

#include <QStringList>

namespace lists {

QList<BarEntry> splitButtons(const QString& boutons)
{
    QList<BarEntry> entries;
    if (boutons.isEmpty())
        return entries;
    for (const QString& part : boutons.split(QLatin1Char(';'))) {
        BarEntry e;
        // An empty or one-character part still yields an entry, with the default kind Gap, so the
        // bar keeps its spacing.
        if (part.size() <= 1) {
            entries << e;
            continue;
        }
        const QStringList f = part.split(QLatin1Char(','));
        // value() gives an empty string past the last comma, so a short part needs no length test.
        // An index of 25 is brought down to 20.
        e.index = qBound(0, int(runtime::Val(f.value(0))), kMaxBarIndex);
        e.caption = f.value(1);
        e.keyLabel = f.value(2);
        e.keyCode = int(runtime::Val(f.value(3)));
        const QString image = f.value(4);
        e.image = int(runtime::Val(image.section(QLatin1Char(':'), 0, 0)));
        // Everything after the first colon: "12:a:b" gives image 12 and resource "a:b".
        e.resource = image.section(QLatin1Char(':'), 1);
        e.modifies = runtime::Val(f.value(5)) != 0;
        e.kind = e.keyCode == 0 ? BarEntry::CheckBox : BarEntry::Button;
        entries << e;
    }
    return entries;
}

bool isCloseOnlyBar(const QList<BarEntry>& entries)
{
    bool any = false;
    for (const BarEntry& e : entries) {
        if (e.kind == BarEntry::Gap)
            continue;
        any = true;
        if (e.kind != BarEntry::Button || !(e.keyCode == ctl::VkEscape || e.keyCode == ctl::VkF2 || e.index == 0))
            return false;
    }
    // False for a bar that is empty or holds gaps alone.
    return any;
}

} // namespace lists
