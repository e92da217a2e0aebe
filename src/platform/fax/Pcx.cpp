/*
 * Converts pictures to and from 8-bit PCX data. Encoding brings the image to 256 indexed colours,
 * then writes a 128-byte header, the rows as runs, a mark byte and 768 palette bytes. Decoding
 * checks the header, finds the palette by counting back from the end and unpacks the rows lying
 * between the two. The file functions only add reading and writing around these.
 */
#include "platform/fax/Pcx.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace platformfax {

namespace {

constexpr int kHeaderSize = 128;
constexpr int kPaletteSize = 768;
constexpr char kPaletteMark = 0x0C;
constexpr int kMaxRun = 63;

void put16(QByteArray& out, int at, int value)
{
    // Low byte first: 1727 (0x06BF) is stored as BF 06.
    out[at] = char(value & 0xFF);
    out[at + 1] = char((value >> 8) & 0xFF);
}

int get16(const QByteArray& in, int at) { return quint8(in[at]) | (quint8(in[at + 1]) << 8); }

QByteArray header(const QImage& image, int bytesPerLine)
{
    QByteArray h(kHeaderSize, '\0');
    h[0] = 0x0A;                // ZSoft
    h[1] = 5;                   // version with a 256-colour palette
    h[2] = 1;                   // run-length encoding
    h[3] = 8;                   // bits a pixel
    // The last column and row, not the size; the first ones stay 0 at offsets 4 and 6. A width of
    // 1728 is stored as 1727, and decodePcx adds the 1 back.
    put16(h, 8, image.width() - 1);
    put16(h, 10, image.height() - 1);
    // Dots per metre to dots per inch: 7874 * 0.0254 rounds to 200. At least 1 is written, as
    // decodePcx ignores a resolution of 0.
    put16(h, 12, std::max(1, qRound(image.dotsPerMeterX() * 0.0254)));
    put16(h, 14, std::max(1, qRound(image.dotsPerMeterY() * 0.0254)));
    h[65] = 1;                  // one plane
    put16(h, 66, bytesPerLine);
    put16(h, 68, 1);            // colour palette
    return h;
}

// A run is written as its count (with the two top bits set) and its byte;
// a lone byte below 0xC0 stands for itself.
void encodeLine(QByteArray& out, const uchar* line, int width, int bytesPerLine)
{
    int x = 0;
    while (x < bytesPerLine) {
        // Columns beyond the image width are padding and count as 0, so line is not read past its
        // pixels.
        const uchar value = x < width ? line[x] : 0;
        int run = 1;
        while (x + run < bytesPerLine && run < kMaxRun && (x + run < width ? line[x + run] : 0) == value)
            ++run;
        // Three bytes FF become C3 FF. A lone C5 needs a count too, giving C1 C5, or the reader
        // would take it for a count; a lone 41 is written as it is.
        if (run > 1 || value >= 0xC0)
            out.append(char(0xC0 | run));
        out.append(char(value));
        x += run;
    }
}

} // namespace

QByteArray encodePcx(const QImage& source)
{
    if (source.isNull() || source.width() > 0xFFFF || source.height() > 0xFFFF)
        return {};
    QImage image = source.format() == QImage::Format_Indexed8
                       ? source
                       : source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    // Rows are padded to an even length: 5 pixels take 6 bytes.
    const int bytesPerLine = image.width() + (image.width() & 1);
    QByteArray out = header(source, bytesPerLine);
    for (int y = 0; y < image.height(); ++y)
        encodeLine(out, image.constScanLine(y), image.width(), bytesPerLine);
    out.append(kPaletteMark);
    const QList<QRgb> colours = image.colorTable();
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    return out;
}

bool writePcx(const QImage& image, const QString& path)
{
    const QByteArray bytes = encodePcx(image);
    if (bytes.isEmpty())
        return false;
    // QSaveFile puts the data under the final name only at commit, so a failed write leaves a
    // former file as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QImage decodePcx(const QByteArray& data)
{
    // The size check comes first, as the tests after it index into the header.
    if (data.size() < kHeaderSize + 1 + kPaletteSize || quint8(data[0]) != 0x0A || data[2] != 1 || data[3] != 8
        || data[65] != 1)
        return {};
    const int width = get16(data, 8) - get16(data, 4) + 1;
    const int height = get16(data, 10) - get16(data, 6) + 1;
    const int bytesPerLine = get16(data, 66);
    // A row shorter than the width would make the copy into the image read past the line buffer.
    if (width <= 0 || height <= 0 || bytesPerLine < width)
        return {};
    const qsizetype paletteAt = data.size() - kPaletteSize;
    if (data[paletteAt - 1] != kPaletteMark)
        return {};
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = qRgb(quint8(data[paletteAt + 3 * i]), quint8(data[paletteAt + 3 * i + 1]),
                          quint8(data[paletteAt + 3 * i + 2]));
    image.setColorTable(colours);
    // Position of the palette mark; run data must stop before it, or colours would be read as
    // pixels.
    const qsizetype end = paletteAt - 1;
    qsizetype at = kHeaderSize;
    QByteArray line(bytesPerLine, '\0');
    for (int y = 0; y < height; ++y) {
        int x = 0;
        // A run that would cross the end of the line stops there.
        while (x < bytesPerLine) {
            if (at >= end)
                return {};
            quint8 b = quint8(data[at++]);
            int run = 1;
            if ((b & 0xC0) == 0xC0) {
                // The low six bits are the count, up to 63. A count of 0 writes nothing but still
                // uses up its two bytes, so the loop moves on towards end.
                run = b & 0x3F;
                if (at >= end)
                    return {};
                b = quint8(data[at++]);
            }
            run = std::min(run, bytesPerLine - x);
            std::fill_n(line.data() + x, run, char(b));
            x += run;
        }
        // Only width bytes are copied, which drops the padding.
        std::copy_n(line.constData(), width, image.scanLine(y));
    }
    const int dpiX = get16(data, 12);
    const int dpiY = get16(data, 14);
    if (dpiX > 0 && dpiY > 0) {
        image.setDotsPerMeterX(qRound(dpiX / 0.0254));
        image.setDotsPerMeterY(qRound(dpiY / 0.0254));
    }
    return image;
}

QImage readPcx(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decodePcx(file.readAll());
}

} // namespace platformfax
