#pragma once

#include "platform/dao/Property.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

namespace dao {

namespace detail {
struct FieldState;
struct FieldsState;
} // namespace detail

// A field of a table definition, of an index, of a relation or of an open
// recordset. `Value` is only for recordset fields: a null QVariant is Null;
// booleans read as bool (stored -1 / 0), byte, integer and long as int,
// single as float, double and currency as double, dates as QDateTime, text
// and memo as QString, long binary as QByteArray.
class Field {
public:
    Field();

    QString Name() const;
    void SetName(const QString& name);        // renames a stored field
    int Type() const;
    void SetType(int type);                   // only before Append
    int Size() const;                         // text: declared size; others: bytes
    void SetSize(int size);                   // only before Append
    int Attributes() const;                   // dbAutoIncrField, dbDescending (index field), ...
    void SetAttributes(int attributes);
    bool Required() const;
    void SetRequired(bool required);
    bool AllowZeroLength() const;
    void SetAllowZeroLength(bool allow);
    QString DefaultValue() const;
    void SetDefaultValue(const QString& expression);
    int OrdinalPosition() const;
    void SetOrdinalPosition(int position);
    QString SourceTable() const;              // recordset field: the table it comes from
    QString SourceField() const;
    QString ForeignName() const;              // relation field
    void SetForeignName(const QString& name);

    QVariant Value() const;                   // 3021 without a current record
    void SetValue(const QVariant& value);     // 3020 outside Edit/AddNew (a text too long: 3163 at Update)
    Field& operator=(const QVariant& value) { SetValue(value); return *this; }

    // Long binary and memo, in pieces.
    qint64 FieldSize() const;
    QByteArray GetChunk(qint64 offset, qint64 bytes) const;
    void AppendChunk(const QByteArray& data);

    dao::Properties Properties() const;
    Property CreateProperty(const QString& name, int type, const QVariant& value = {}) const;

    bool IsValid() const { return state_ != nullptr; }
    explicit Field(std::shared_ptr<detail::FieldState> state);
    const std::shared_ptr<detail::FieldState>& state() const { return state_; }

private:
    std::shared_ptr<detail::FieldState> state_;
};

// The fields of a table definition, index, relation or recordset, by position
// (from 0) or by name (case-insensitive).
class Fields {
public:
    Fields();
    int Count() const;
    Field operator[](int index) const;              // 3265 out of range
    Field operator[](const QString& name) const;    // 3265 when missing
    Field operator[](const char* name) const { return (*this)[QString::fromUtf8(name)]; }
    bool Contains(const QString& name) const;
    // On a stored table: adds the column at once (ALTER TABLE).
    void Append(const Field& field);
    // On a stored table: drops the column; 3280 while an index uses it.
    void Delete(const QString& name);
    void Refresh();

    explicit Fields(std::shared_ptr<detail::FieldsState> state);
    const std::shared_ptr<detail::FieldsState>& state() const { return state_; }

private:
    std::shared_ptr<detail::FieldsState> state_;
};

} // namespace dao
