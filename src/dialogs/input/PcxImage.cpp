/*
 * Decodes a whole PCX picture held in memory into a 32-bit image. The header gives size, depth and
 * planes, the palette is read next, then each scan line is expanded and its pixels are picked
 * according to the layout. Whatever cannot be read throws, so a caller gets a full image or none.
 */
#include "dialogs/input/PcxImage.h"

#include "platform/runtime/RuntimeError.h"

namespace {

constexpr int kHeaderSize = 128;

[[noreturn]] void invalid()
{
    throw runtime::RuntimeError(481, QStringLiteral("Image non valide"));
}

// Low byte first: 0x80 0x02 gives 0x0280, or 640. The caller makes sure that both bytes exist.
quint16 word(const QByteArray& b, int at)
{
    return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8));
}

// Expands the run-length coding of one scan line of all planes.
QByteArray readLine(const QByteArray& bytes, int& pos, int length)
{
    // The position belongs to the caller and moves on from line to line.
    QByteArray line;
    line.reserve(length);
    while (line.size() < length) {
        if (pos >= bytes.size())
            invalid();
        quint8 c = quint8(bytes[pos++]);
        int count = 1;
        // Two high bits set mark a run: 0xC5 0x07 stands for five bytes 0x07. Other bytes stand
        // for themselves.
        if ((c & 0xC0) == 0xC0) {
            count = c & 0x3F;
            if (pos >= bytes.size())
                invalid();
            c = quint8(bytes[pos++]);
        }
        // A run longer than the line is cut at its end; the excess is not carried over.
        line.append(QByteArray(qMin(count, length - int(line.size())), char(c)));
    }
    return line;
}

} // namespace

QImage decodePcx(const QByteArray& bytes)
{
    if (bytes.size() < kHeaderSize || quint8(bytes[0]) != 0x0A || quint8(bytes[2]) != 1)
        invalid();
    const int bits = quint8(bytes[3]);
    // Both bounds are inclusive: 0 to 639 makes 640 pixels.
    const int width = word(bytes, 8) - word(bytes, 4) + 1;
    const int height = word(bytes, 10) - word(bytes, 6) + 1;
    const int planes = quint8(bytes[65]);
    const int bytesPerLine = word(bytes, 66);
    // The last test keeps the pixel loop inside a plane: 17 one-bit pixels need 3 bytes per line.
    if (width <= 0 || height <= 0 || width > 20000 || height > 20000 || bytesPerLine * 8 < width * bits)
        invalid();

    QImage image(width, height, QImage::Format_RGB32);
    int pos = kHeaderSize;
    QVector<QRgb> palette;
    if (bits == 8 && planes == 1) {
        // The 256-colour palette closes the file: a marker byte of 12, then 768 bytes.
        if (bytes.size() < kHeaderSize + 769 || quint8(bytes[bytes.size() - 769]) != 12)
            invalid();
        const int at = int(bytes.size()) - 768;
        for (int i = 0; i < 256; ++i)
            palette << qRgb(quint8(bytes[at + 3 * i]), quint8(bytes[at + 3 * i + 1]), quint8(bytes[at + 3 * i + 2]));
    } else {
        for (int i = 0; i < 16; ++i)
            palette << qRgb(quint8(bytes[16 + 3 * i]), quint8(bytes[17 + 3 * i]), quint8(bytes[18 + 3 * i]));
    }

    for (int y = 0; y < height; ++y) {
        const QByteArray line = readLine(bytes, pos, bytesPerLine * planes);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (bits == 1 && planes == 1) {
                // The highest bit is the leftmost pixel: x = 10 reads byte 1 with mask 0x20.
                const bool set = quint8(line[x / 8]) & (0x80 >> (x % 8));
                out[x] = set ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            } else if (bits == 1 && planes == 4) {
                int index = 0;
                // Each plane gives one bit of the colour number: bits set in planes 0 and 2 make
                // 5.
                for (int p = 0; p < 4; ++p)
                    if (quint8(line[p * bytesPerLine + x / 8]) & (0x80 >> (x % 8)))
                        index |= 1 << p;
                out[x] = palette[index];
            } else if (bits == 8 && planes == 1) {
                out[x] = palette[quint8(line[x])];
            } else if (bits == 8 && planes == 3) {
                out[x] = qRgb(quint8(line[x]), quint8(line[bytesPerLine + x]), quint8(line[2 * bytesPerLine + x]));
            } else {
                invalid();
            }
        }
    }
    return image;
}
