/*
 * Loads a whole table into memory and reads its fields straight from the bytes. The constructor
 * checks the header and lays out the fields; next() then moves current_ from record to record, and
 * raw() and value() read the record it stands on. A new reader stands before the first record, so
 * next() has to be called before a field is read.
 */
#include "platform/dbase/DbfReader.h"

#include "platform/runtime/RuntimeError.h"

#include <QDate>
#include <QFile>

namespace dbase {

namespace {

// Least significant byte first. The passage through quint8 keeps bytes from 0x80 up from being
// extended as negative numbers.
quint32 le32(const QByteArray& b, int at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
           | quint32(quint8(b[at + 3])) << 24;
}

int le16(const QByteArray& b, int at)
{
    return int(quint8(b[at])) | int(quint8(b[at + 1])) << 8;
}

[[noreturn]] void notDbase(const QString& path)
{
    throw runtime::RuntimeError(3343, QStringLiteral("Format de base de données '%1' non reconnu.").arg(path));
}

bool knownVersion(quint8 v)
{
    // dBASE III and IV, with or without memo.
    return v == 0x03 || v == 0x04 || v == 0x83 || v == 0x8B || v == 0xF5 || v == 0x43 || v == 0x63;
}

} // namespace

DbfReader::DbfReader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw runtime::RuntimeError(3024, QStringLiteral("Fichier '%1' introuvable.").arg(path));
    data_ = file.readAll();
    // With 33 bytes present, the fixed header reads below stay inside the data.
    if (data_.size() < 33 || !knownVersion(quint8(data_[0])))
        notDbase(path);
    count_ = le32(data_, 4);
    headerLength_ = le16(data_, 8);
    recordLength_ = le16(data_, 10);
    if (headerLength_ < 33 || headerLength_ > data_.size() || recordLength_ < 1)
        notDbase(path);
    int offset = 0;
    // Descriptors take 32 bytes each and end at a carriage return or at the header's length,
    // already checked against the data.
    for (int at = 32; at + 32 <= headerLength_ && data_[at] != '\r'; at += 32) {
        DbfField f;
        const QByteArray name = data_.mid(at, 11);
        // The name ends at its first zero byte, or fills all 11 bytes when there is none.
        f.name = QString::fromLatin1(name.left(name.indexOf('\0') < 0 ? 11 : name.indexOf('\0'))).trimmed();
        f.type = data_[at + 11];
        f.length = quint8(data_[at + 16]);
        f.decimals = quint8(data_[at + 17]);
        // Offsets add up the lengths before: fields of 5 and 3 bytes start at 0 and 5.
        f.offset = offset;
        offset += f.length;
        fields_.append(f);
    }
    // The extra byte is the deletion flag that opens each record.
    if (fields_.isEmpty() || offset + 1 > recordLength_)
        notDbase(path);
    // A count past the bytes present is cut to the whole records there are.
    const qsizetype present = (data_.size() - headerLength_) / recordLength_;
    // next() indexes the data without a check of its own and relies on this cut.
    count_ = std::min(count_, present);
}

int DbfReader::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool DbfReader::next()
{
    while (++current_ < count_) {
        if (data_[headerLength_ + current_ * recordLength_] != '*')
            return true;
    }
    // Stays on the end, so further calls keep returning false and raw() gives nothing.
    current_ = count_;
    return false;
}

QByteArray DbfReader::raw(int field) const
{
    if (current_ < 0 || current_ >= count_ || field < 0 || field >= fields_.size())
        return {};
    const DbfField& f = fields_[field];
    return data_.mid(headerLength_ + current_ * recordLength_ + 1 + f.offset, f.length);
}

QVariant DbfReader::value(int field) const
{
    const QByteArray bytes = raw(field);
    const QByteArray text = bytes.trimmed();
    // A field number out of range is handled as text and gives the empty bytes from raw().
    switch (field < 0 || field >= fields_.size() ? 'C' : fields_[field].type) {
    case 'N':
    case 'F': {
        bool ok = false;
        const double v = text.toDouble(&ok);
        // A blank or unreadable number becomes Null rather than 0.
        return ok ? QVariant(v) : QVariant();
    }
    case 'D': {
        const QDate d = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd"));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case 'L':
        if (text.isEmpty() || text == "?")
            return QVariant();
        return QVariant(QByteArray("YyTt").contains(text[0]));
    case 'M':
        return QByteArray();
    default:
        // Text keeps its padding; the trimmed copy serves the other types.
        return bytes;
    }
}

} // namespace dbase
