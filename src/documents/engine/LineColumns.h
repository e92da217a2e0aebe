#pragma once

#include "documents/engine/LigneDocument.h"
#include "platform/dao/Forward.h"

#include "platform/dao/Field.h"

#include <QVariant>
#include <QVector>

#include <memory>
#include <utility>
#include <vector>

namespace dao {
class RowWriter;
}

// The stored fields of a line bound to the columns of one recordset, looked
// up once so that reading a whole document does not search names row by row.
class LineColumns {
public:
    explicit LineColumns(dao::Recordset& rs);
    // The columns of a forward read, taken from the first row it stands on;
    // such columns read rows and write nothing.
    explicit LineColumns(const dao::RowReader& row);
    // The columns of the document lines' table `table`, written by the key
    // of a line (the document's code, the line's number) without a
    // recordset; such columns update and append.
    LineColumns(dao::Database& db, const QString& table);
    // The columns that read the rows of `rs`, bound at its first read and
    // kept with it while its columns stay: a document read line by line
    // then looks its names up once. They read rows and write nothing.
    static std::shared_ptr<const LineColumns> reading(const dao::Recordset& rs);
    ~LineColumns();
    LineColumns(LineColumns&&) noexcept;

    // The current row of the recordset the columns were taken from.
    void read(LigneDocument& ligne) const;
    // A row of that recordset's values, taken earlier.
    void read(const QVector<QVariant>& row, LigneDocument& ligne) const;
    // The row a forward read stands on: the same line as its values would
    // give, without building them.
    void read(const dao::RowReader& row, LigneDocument& ligne) const;
    // With the line as it was read, only the fields that differ are set: the
    // row's other columns, and the indexes over them, are left alone.
    void write(const LigneDocument& ligne, const LigneDocument* avant = nullptr) const;
    // The same for the stored line of `code` numbered `numLig`: the number
    // of rows changed, 0 when no row has that key or nothing differs.
    int update(const QString& code, int numLig, const LigneDocument& ligne,
               const LigneDocument* avant = nullptr) const;
    // Adds that line as a new row; its other columns take their defaults.
    void append(const QString& code, int numLig, const LigneDocument& ligne) const;

private:
    explicit LineColumns(const QStringList& names);
    void bind(const QStringList& names);
    // Calls `put` with each stored field to write, by the rules of write().
    template <class Put>
    void forFieldsToWrite(const LigneDocument& ligne, const LigneDocument* avant, Put put) const;

    dao::Recordset* rs_ = nullptr;
    std::vector<dao::Field> fields_; // by stored field of a line; invalid when missing
    // The stored fields the recordset has, with their column in a row: a
    // read walks only these.
    std::vector<std::pair<int, int>> present_;
    std::unique_ptr<dao::RowUpdater> updater_; // its columns are the stored fields of a line, in order
    dao::Database* database_ = nullptr;
    QString table_;
    mutable std::unique_ptr<dao::RowWriter> writer_; // Code, NumLig, then the fields present
    mutable std::vector<int> writerColumns_;          // by stored field of a line; -1 when missing
    mutable std::vector<QString> previousTexts_;      // by stored field: the last text a forward read gave
};
