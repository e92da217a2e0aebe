#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// dBASE III and IV tables (.dbf), read-only: the header's fields, then the
// records in file order, deleted ones skipped. Memo fields read as empty
// (their .dbt file is not read).
namespace dbase {

struct DbfField {
    QString name;
    char type = 'C';  // C character, N and F numbers, D date, L logical, M memo
    int length = 0;
    int decimals = 0;
    int offset = 0;   // within the record, after the deletion flag
};

class DbfReader {
public:
    // Throws RuntimeError 3024 when the file cannot be read, 3343 when it is
    // not a dBASE table.
    explicit DbfReader(const QString& path);

    const QList<DbfField>& fields() const { return fields_; }
    int fieldIndex(const QString& name) const;  // case ignored; -1 when none
    qsizetype recordCount() const { return count_; }

    // The next record that is not deleted; false at the end.
    bool next();
    // The field of the current record: text as its bytes (the caller knows
    // the code page), numbers as double, dates as QDate, logicals as bool;
    // a blank number, date or logical is Null.
    QVariant value(int field) const;
    QByteArray raw(int field) const;

private:
    QByteArray data_;
    QList<DbfField> fields_;
    qsizetype count_ = 0;
    int headerLength_ = 0;
    int recordLength_ = 0;
    qsizetype current_ = -1;
};

} // namespace dbase
