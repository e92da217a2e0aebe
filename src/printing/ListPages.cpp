/*
 * Splits a list layout and its records into pages of positioned items, with no drawing. The blocks
 * give three band limits, the items are sorted into bands by their top edge, and one forward pass
 * over the source fills page after page. Only field items of the detail band take their text from
 * the current record.
 */
#include "printing/ListPages.h"

#include "printing/Edition.h"
#include "company/format/ValueFormat.h"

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
    const QList<LayoutBlock>& s = layout.blocks;
    Bands b;
    b.top = s.value(0).bottom();
    // At least one unit below the top band, so the detail height that paginate divides by is never
    // zero.
    b.detail = qMax(b.top + 1, s.value(1).bottom());
    b.bottom = qMax(b.detail, s.value(2).bottom());
    return b;
}

DrawnItem drawn(const LayoutItem& z, const QString& text, int dy, int stretch)
{
    DrawnItem d;
    d.kind = z.kind;
    d.rect = QRect(QPoint(z.rect.left(), z.rect.top() + dy), QPoint(z.rect.right(), z.rect.bottom() + dy + stretch));
    d.text = text;
    d.alignment = z.displayFlags;
    d.fill = z.fill;
    d.font = z.fontName;
    d.fontSize = z.fontSize;
    return d;
}

} // namespace

QList<PrintedPage> paginate(const Layout& layout, ListSource& source, int pageHeight)
{
    const Bands b = bandsOf(layout);
    const int detailHeight = b.detail - b.top;
    const int footHeight = b.bottom - b.detail;
    // With bands ending at 200, 220 and 300 on a page of 1060, (1060 - 200 - 80) / 20 gives 39
    // lines. The minimum of 1 keeps the loop below advancing through the records.
    const int perPage = qMax(1, (pageHeight - b.top - footHeight) / detailHeight);
    QList<const LayoutItem*> top, detail, foot;
    for (const LayoutItem& z : layout.items) {
        if (z.rect.top() < b.top)
            top << &z;
        else if (z.rect.top() < b.detail)
            detail << &z;
        else
            foot << &z;
    }
    QList<PrintedPage> pages;
    bool more = source.moveToFirst();
    // An empty source still gives one page, with its top and foot bands.
    while (more || pages.isEmpty()) {
        PrintedPage page;
        int rows = 0;
        for (; rows < perPage && more; ++rows) {
            const int dy = rows * detailHeight;
            for (const LayoutItem* z : detail) {
                QString text = z->text;
                if (z->kind == kItemObjectField)
                    text = FormateValeurEdition(source.valeur(z->expression), z->format);
                page.items << drawn(*z, text, dy, 0);
            }
            more = source.moveToNext();
        }
        // The top band's frames and separators run down over every line.
        const int stretch = qMax(0, rows - 1) * detailHeight;
        QList<DrawnItem> band;
        for (const LayoutItem* z : top)
            band << drawn(*z, z->text, 0, z->rect.bottom() > b.top ? stretch : 0);
        // The shift puts the end of the foot band on the page's end: 1060 - 300 moves it down by
        // 760.
        for (const LayoutItem* z : foot)
            page.items << drawn(*z, z->text, pageHeight - b.bottom, 0);
        // The stretch is known only once the lines are counted, yet the top band must be drawn
        // first, or its filled frames would cover the lines.
        page.items = band + page.items;
        pages << page;
    }
    return pages;
}

} // namespace printing
