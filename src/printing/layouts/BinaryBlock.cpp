/*
 * Packs numbers and texts into a byte buffer and unpacks them again in the same form. The writer
 * appends to the caller's array and the reader moves a position through one; both hold only a
 * reference, so the array must outlive them. Values carry no tag, so reads must follow the order
 * and widths of the writes. Failures are thrown as RuntimeError.
 */
#include "printing/layouts/BinaryBlock.h"

#include "platform/files/TextCodec.h"
#include "platform/runtime/RuntimeError.h"

#include <QtEndian>

namespace printing {

namespace {

constexpr int kOverflow = 6;
constexpr int kPastEnd = 62;

void refuseOverflow(bool overflows)
{
    if (overflows)
        throw runtime::RuntimeError(kOverflow, QStringLiteral("Dépassement de capacité"));
}

} // namespace

void BinaryWriter::byte(int value)
{
    refuseOverflow(value < 0 || value > 255);
    out_ += char(value);
}

void BinaryWriter::i2(int value)
{
    refuseOverflow(value < -32768 || value > 32767);
    char bytes[2];
    qToLittleEndian<qint16>(qint16(value), bytes);
    out_.append(bytes, 2);
}

void BinaryWriter::i4(qint32 value)
{
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    out_.append(bytes, 4);
}

void BinaryWriter::text(const QString& value) { countedBytes(files::toWindows1252(value)); }

void BinaryWriter::countedBytes(const QByteArray& bytes)
{
    // The length goes first, and i2 throws above 32767 before a byte of the text is appended.
    i2(int(bytes.size()));
    out_ += bytes;
}

void BinaryWriter::longText(const QString& value)
{
    const QByteArray bytes = files::toWindows1252(value);
    i4(qint32(bytes.size()));
    out_ += bytes;
}

void BinaryWriter::padded(const QString& value, int width)
{
    // Longer values are cut to width without an error; shorter ones are filled with spaces, which
    // the reader's padded trims off.
    out_ += files::toWindows1252(value.left(width).leftJustified(width, QLatin1Char(' ')));
}

QByteArray BinaryReader::raw(qsizetype count)
{
    // Checked before at_ moves, so a failed read leaves the position unchanged. The negative test
    // catches a length whose sign bit is set, as i2 and i4 are signed.
    if (count < 0 || at_ + count > in_.size())
        throw runtime::RuntimeError(kPastEnd, QStringLiteral("Lecture au-delà de la fin du fichier"));
    const QByteArray bytes = in_.mid(at_, count);
    at_ += count;
    return bytes;
}

int BinaryReader::byte() { return quint8(raw(1).at(0)); }
int BinaryReader::i2() { return qFromLittleEndian<qint16>(raw(2).constData()); }
qint32 BinaryReader::i4() { return qFromLittleEndian<qint32>(raw(4).constData()); }
QByteArray BinaryReader::countedBytes() { return raw(i2()); }
QString BinaryReader::text() { return files::fromWindows1252(countedBytes()); }
QString BinaryReader::longText() { return files::fromWindows1252(raw(i4())); }
QString BinaryReader::padded(int width) { return files::fromWindows1252(raw(width)).trimmed(); }

int DecodeEntier(const QByteArray& text)
{
    if (text.size() < 2)
        return 0;
    // The bytes 1 and 44 give 256 * 1 + 44 = 300; quint8 keeps bytes above 127 from counting as
    // negative.
    return 256 * quint8(text.at(0)) + quint8(text.at(1));
}

QByteArray encodeEntier(int value)
{
    QByteArray bytes;
    bytes += char((value >> 8) & 0xFF);
    bytes += char(value & 0xFF);
    return bytes;
}

} // namespace printing
