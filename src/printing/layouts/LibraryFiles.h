#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// What the layout libraries (".Fep") and the edition archives (".Fae")
// share: a copy of the definition of `Param`, the copy of a row, and the
// identity row telling the version of the file and the program that wrote
// it. Both kinds of file are read and written with the same rules.
namespace printing {

inline constexpr int kLibraryVersion = 7;

// The name every library of this program records, whatever its executable
// is called (15 characters at most).
QString libraryProgram();

struct LibraryIdentity {
    bool present = false;   // the table exists and holds a row
    int version = 0;
    QString program;
    // Written by a later version of the program.
    bool tooNew() const { return version > kLibraryVersion; }
    // Trimmed, ignoring case.
    bool ours() const;
};

// The first row of `table`; not present when the table or its row is missing.
LibraryIdentity readLibraryIdentity(dao::Database& db, const QString& table);
// The table (`Version` byte, `Logiciel` text 15), empty.
void createIdentityTable(dao::Database& db, const QString& table);
// One row: this version and this program.
void writeLibraryIdentity(dao::Database& db, const QString& table);

// A new definition named `name` in `to` with the fields and indexes of
// `Param` of `from`; `keys` false makes its indexes neither primary nor
// unique. Not yet appended: the caller may add to it.
dao::TableDef paramDefinitionCopy(dao::Database& from, dao::Database& to, const QString& name, bool keys);

// Every field of the current row of `from` that `to` also has, into the
// current (edited or new) row of `to`.
void copyRowFields(const dao::Recordset& from, dao::Recordset& to);

} // namespace printing
