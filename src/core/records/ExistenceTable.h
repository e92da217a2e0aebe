#pragma once

#include "core/tables/Tables.h"

#include <QString>

#include <memory>

namespace records {

// A table whose codes other tables hold, described once for every field
// that checks such a code: the index the code is sought on, the field shown
// beside it, and the kind that leads the key of a family table. Its record
// form is the one registered under its name (recordFormFor).
struct ExistenceTable {
    const char* name;
    const char* index = "Code";
    const char* nameField = "";  // empty: nothing is shown
    const char* familyKind = ""; // a family's key is given as {kind, code}

    QString table() const { return QString::fromLatin1(name); }
    // The table recordset on the code's index.
    std::unique_ptr<dao::Recordset> open(dao::Database* base) const
    {
        return openTableOnIndex(base, table(), QString::fromLatin1(index));
    }
};

} // namespace records
