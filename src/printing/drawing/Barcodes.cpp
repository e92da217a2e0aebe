/*
 * Turns a stored barcode description and a value into a picture. The style number is looked up in
 * a table for zint's symbology, zint encodes the value, and the resulting rectangles are painted
 * black on white, then turned if asked. zint is looked up at the first encoding. An unknown style,
 * a refused value or a library that cannot be loaded all end in a null image, which leaves the
 * caller free to print the value as text.
 */
#include "printing/drawing/Barcodes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QTransform>

#include "core/messages/AfficheMessage.h"
#include "platform/loader/LazyLibrary.h"

#include <zint.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

namespace printing {

namespace {

// Two numbers may share a symbology, as 5 and 6 do, so a style cannot be found back from its
// symbology.
struct Style {
    int number;
    int symbology;
    const char* name;
};

// The numbers are those the layouts store; the table is ours.
constexpr Style kStyles[] = {
    {1, BARCODE_CODE39, "Code 39"},
    {2, BARCODE_EXCODE39, "Code 39 étendu"},
    {3, BARCODE_CODE93, "Code 93"},
    {4, BARCODE_CODE128, "Code 128"},
    {5, BARCODE_EANX, "EAN 13"},
    {6, BARCODE_EANX, "EAN 8"},
    {7, BARCODE_UPCA, "UPC A"},
    {8, BARCODE_UPCE, "UPC E"},
    {9, BARCODE_C25INTER, "2 parmi 5 entrelacé"},
    {10, BARCODE_CODABAR, "Codabar"},
    {11, BARCODE_CODE11, "Code 11"},
    {12, BARCODE_GS1_128, "EAN 128"},
    {13, BARCODE_POSTNET, "Postnet"},
    {14, BARCODE_PDF417, "PDF 417"},
    {15, BARCODE_QRCODE, "QR Code"},
    {16, BARCODE_DATAMATRIX, "Data Matrix"},
};

// Symbols whose modules must stay square. PDF 417 is not among them: its width and height are
// scaled apart.
bool isMatrix(int symbology) { return symbology == BARCODE_QRCODE || symbology == BARCODE_DATAMATRIX; }

// zint's functions, found in the library at the first barcode.
#define FIND(fn) fn(VELMAROT_LAZY(lib, ::fn))
struct Zint {
    explicit Zint(platformloader::LazyLibrary& lib)
        : FIND(ZBarcode_Buffer_Vector),
          FIND(ZBarcode_Create),
          FIND(ZBarcode_Delete),
          FIND(ZBarcode_Encode),
          found(lib.error().isEmpty())
    {
    }
    decltype(&::ZBarcode_Buffer_Vector) ZBarcode_Buffer_Vector;
    decltype(&::ZBarcode_Create) ZBarcode_Create;
    decltype(&::ZBarcode_Delete) ZBarcode_Delete;
    decltype(&::ZBarcode_Encode) ZBarcode_Encode;
    // Must stay the last member: members are initialised in this order, and the library's error is
    // read once the four functions have been looked up.
    bool found;
};
#undef FIND

platformloader::LazyLibrary* zintReplacement = nullptr;

// Null when zint cannot be loaded, which is said once per run: the values
// are then printed as text.
const Zint* zint()
{
    // The system's library is looked up once per run, while a replacement is looked up again at
    // each call, since tests may change it.
    static auto installed = platformloader::LazyLibrary::system(ZINT_SONAME);
    static const Zint found(installed);
    static std::optional<Zint> replaced;
    platformloader::LazyLibrary& library = zintReplacement ? *zintReplacement : installed;
    if (zintReplacement)
        replaced.emplace(library);
    const Zint& functions = zintReplacement ? *replaced : found;
    if (functions.found)
        return &functions;
    // Set before the message: a page drawn while it is shown must not ask again.
    static std::atomic<bool> told = false;
    // exchange returns the former value, so only the first failure shows the message.
    if (!told.exchange(true))
        AfficheMessage(QStringLiteral("!#Les codes barres ne peuvent pas être dessinés :@leurs valeurs sont imprimées "
                                      "en clair.@@")
                           + library.error(),
                       QStringLiteral("Erreur"));
    return nullptr;
}

using Symbol = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

// The bars and squares of the symbol in the library's units.
Symbol encode(int symbology, const QString& value)
{
    const Zint* z = zint();
    if (!z)
        return Symbol(nullptr, nullptr);
    // The symbol is freed by the same library that made it.
    Symbol symbol(z->ZBarcode_Create(), z->ZBarcode_Delete);
    if (!symbol)
        return symbol;
    symbol->symbology = symbology;
    // Goes with the UTF-8 bytes passed below.
    symbol->input_mode = UNICODE_MODE;
    // zint's own text is turned off; barcodePicture writes the value in the item's font.
    symbol->show_hrt = 0;
    const QByteArray data = value.toUtf8();
    // Codes below ZINT_ERROR are warnings, and the symbol is kept. The vector is built only after
    // a successful encoding.
    if (z->ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()))
            >= ZINT_ERROR
        || z->ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        symbol.reset();
    return symbol;
}

void paintBars(QPainter& p, const zint_vector& v, const QRectF& area, bool uniform)
{
    qreal sx = area.width() / v.width;
    qreal sy = area.height() / v.height;
    if (uniform)
        sx = sy = std::min(sx, sy);
    else if (sx >= 1)
        sx = std::floor(sx);        // whole dots per module keep the bars even
    // Centres what the rounding leaves: 100 modules in 270 dots scale by 2, not 2.7, and start 35
    // dots in. A scale under 1 is not rounded, as it would become 0.
    const qreal left = area.left() + (area.width() - v.width * sx) / 2;
    const qreal top = area.top() + (area.height() - v.height * sy) / 2;
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
        p.fillRect(QRectF(left + r->x * sx, top + r->y * sy, r->width * sx, r->height * sy), Qt::black);
}

} // namespace

// "5" gives style 5 with the defaults, "5;1;0" the same turned left without text. In "5;1" the
// orientation is ignored, as it is read only when the third part is there too.
std::optional<BarcodeDescription> parseBarcode(const QString& description)
{
    const QStringList parts = description.split(QLatin1Char(';'));
    bool ok = false;
    BarcodeDescription d;
    d.style = parts.value(0).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    if (parts.size() >= 3) {
        // The mask keeps the orientation within 0 to 3; a part that is no number counts as 0.
        d.orientation = parts[1].trimmed().toInt() & 3;
        d.withText = parts[2].trimmed().toInt() != 0;
    }
    return d;
}

const QList<std::pair<int, QString>>& barcodeStyles()
{
    static const QList<std::pair<int, QString>> list = [] {
        QList<std::pair<int, QString>> l;
        for (const Style& s : kStyles)
            l.append({s.number, QString::fromUtf8(s.name)});
        return l;
    }();
    return list;
}

int barcodeSymbology(int style)
{
    for (const Style& s : kStyles)
        if (s.number == style)
            return s.symbology;
    return 0;
}

QImage barcodePicture(const QString& value, const BarcodeDescription& d, const QFont& font, QSize size)
{
    const int symbology = barcodeSymbology(d.style);
    if (symbology == 0 || size.isEmpty())
        return {};
    Symbol symbol = encode(symbology, value);
    if (!symbol)
        return {};
    // A quarter turn swaps the sides: for a size of 40 x 100 the symbol is drawn on 100 x 40, and
    // the rotation gives 40 x 100 back.
    const bool turned = d.orientation == 1 || d.orientation == 2;
    const QSize upright = turned ? size.transposed() : size;
    QImage image(upright, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QRectF bars(QPointF(0, 0), QSizeF(upright));
    if (d.withText) {
        // The text gets at most half the height: in 60 dots, a font 40 high is held to 30 and the
        // bars keep 30.
        const qreal textHeight = std::min(QFontMetricsF(font, &image).height(), bars.height() / 2);
        bars.setHeight(bars.height() - textHeight);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, bars.bottom(), upright.width(), textHeight), Qt::AlignHCenter | Qt::AlignTop, value);
    }
    paintBars(p, *symbol->vector, bars, isMatrix(symbology));
    // The painter must let go of the image before it is returned or turned.
    p.end();
    if (d.orientation == 0)
        return image;
    // Positive angles turn clockwise in Qt, so -90 is a turn to the left.
    const int angle = d.orientation == 1 ? -90 : d.orientation == 2 ? 90 : 180;
    return image.transformed(QTransform().rotate(angle));
}

// The library is not owned and must outlive its use here.
void setBarcodeLibraryForTests(platformloader::LazyLibrary* library)
{
    zintReplacement = library;
}

} // namespace printing
