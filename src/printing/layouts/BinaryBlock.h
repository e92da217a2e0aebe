#pragma once

#include <QByteArray>
#include <QString>

// The binary records of the layout block and of the headings file: integers
// little-endian, texts in the Windows code page behind a 2-byte length.
namespace printing {

class BinaryWriter {
public:
    explicit BinaryWriter(QByteArray& out) : out_(out) {}
    void byte(int value);
    void i2(int value);             // 6 (overflow) outside 16 bits
    void i4(qint32 value);
    void raw(const QByteArray& bytes) { out_ += bytes; }
    void text(const QString& value);          // 6 past 32767 characters
    void countedBytes(const QByteArray& bytes);
    void longText(const QString& value);      // behind a 4-byte length
    void padded(const QString& value, int width);

private:
    QByteArray& out_;
};

// Every read past the end raises 62, as reading past the end of a file does.
class BinaryReader {
public:
    explicit BinaryReader(const QByteArray& in, qsizetype at = 0) : in_(in), at_(at) {}
    int byte();
    int i2();
    qint32 i4();
    QByteArray raw(qsizetype count);
    QString text();
    QByteArray countedBytes();
    QString longText();
    QString padded(int width);      // trimmed
    qsizetype position() const { return at_; }
    bool atEnd() const { return at_ >= in_.size(); }

private:
    const QByteArray& in_;
    qsizetype at_;
};

// 16-bit numbers kept inside texts: two characters, high byte first.
int DecodeEntier(const QByteArray& text);
QByteArray encodeEntier(int value);

} // namespace printing
