#include "printing/ListPages.h"

#include "printing/Edition.h"
#include "printing/values/FieldValues.h"

#include <algorithm>

namespace printing {

namespace {

struct Bands {
    int top = 0;       // bottom of the top band
    int detail = 0;    // bottom of the detail band
    int bottom = 0;    // bottom of the foot band
};

// The top band, the detail band and the foot band, in that order.
Bands bandsOf(const Layout& layout)
{
    QList<Section> s = layout.sections;
    std::sort(s.begin(), s.end(), [](const Section& a, const Section& b) { return a.bottom < b.bottom; });
    Bands b;
    b.top = s.value(0).bottom;
    b.detail = qMax(b.top + 1, s.value(1).bottom);
    b.bottom = qMax(b.detail, s.value(2).bottom);
    return b;
}

DrawnItem drawn(const Zone& z, const QString& text, int dy, int stretch)
{
    DrawnItem d;
    d.kind = z.kind;
    d.rect = QRect(QPoint(z.rect.left(), z.rect.top() + dy), QPoint(z.rect.right(), z.rect.bottom() + dy + stretch));
    d.text = text;
    d.alignment = z.alignment;
    d.fill = z.fill;
    d.font = z.font;
    d.fontSize = z.fontSize;
    return d;
}

} // namespace

QList<PrintedPage> paginate(const Layout& layout, ListSource& source, int pageHeight)
{
    const Bands b = bandsOf(layout);
    const int detailHeight = b.detail - b.top;
    const int footHeight = b.bottom - b.detail;
    const int perPage = qMax(1, (pageHeight - b.top - footHeight) / detailHeight);
    QList<const Zone*> top, detail, foot;
    for (const Zone& z : layout.zones) {
        if (z.rect.top() < b.top)
            top << &z;
        else if (z.rect.top() < b.detail)
            detail << &z;
        else
            foot << &z;
    }
    QList<PrintedPage> pages;
    bool more = source.moveToFirst();
    while (more || pages.isEmpty()) {
        PrintedPage page;
        int rows = 0;
        for (; rows < perPage && more; ++rows) {
            const int dy = rows * detailHeight;
            for (const Zone* z : detail) {
                QString text = z->text;
                if (z->kind == kZoneField)
                    text = FormateValeurEdition(source.valeur(z->field), z->format);
                page.items << drawn(*z, text, dy, 0);
            }
            more = source.moveToNext();
        }
        // The top band's frames and separators run down over every line.
        const int stretch = qMax(0, rows - 1) * detailHeight;
        QList<DrawnItem> band;
        for (const Zone* z : top)
            band << drawn(*z, z->text, 0, z->rect.bottom() > b.top ? stretch : 0);
        for (const Zone* z : foot)
            page.items << drawn(*z, z->text, pageHeight - b.bottom, 0);
        page.items = band + page.items;
        pages << page;
    }
    return pages;
}

} // namespace printing
