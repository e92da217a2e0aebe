#pragma once

#include "printing/layouts/Layout.h"

#include <QList>
#include <QVariant>

namespace printing {

// The records a list layout prints: the list window's records to process.
class ListSource {
public:
    virtual ~ListSource() = default;
    // False when there is no (further) record.
    virtual bool moveToFirst() = 0;
    virtual bool moveToNext() = 0;
    // A field of the current record, by its name in the list's query.
    virtual QVariant valeur(const QString& champ) = 0;
};

struct DrawnItem {
    int kind = 0;
    QRect rect;
    QString text;
    int alignment = 0;
    int fill = -1;
    QString font;
    int fontSize = 0;
};

struct PrintedPage {
    QList<DrawnItem> items;
};

// A portrait page in layout units.
inline constexpr int kPageWidth = 750;
inline constexpr int kPageHeight = 1060;

// The pages of a list layout: the top band once per page with its frames
// and separators stretched over the lines of the page, one detail band per
// record, the bottom band at the foot of the page.
QList<PrintedPage> paginate(const Layout& layout, ListSource& source, int pageHeight = kPageHeight);

} // namespace printing
