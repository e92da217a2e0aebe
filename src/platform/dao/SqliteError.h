#pragma once

#include "platform/runtime/RuntimeError.h"

#include <QString>

namespace dao {

// An engine error raised on a SQLite result. Callers branch on its number
// and the user reads its French text, as for any engine error; what SQLite
// itself said rides along for the journal and the developer, and is never
// shown in place of the French text.
class SqliteError : public runtime::RuntimeError {
public:
    SqliteError(int number, const QString& description, int extendedCode, const QString& message,
                const QString& statement)
        : RuntimeError(number, description), extendedCode_(extendedCode), message_(message), statement_(statement)
    {
    }

    // SQLite's extended result code (2067: a unique index met twice, ...).
    int extendedCode() const noexcept { return extendedCode_; }
    // SQLite's own message (sqlite3_errmsg), or the code's generic text.
    const QString& sqliteMessage() const noexcept { return message_; }
    // The SQL run or prepared; empty when no statement failed.
    const QString& statement() const noexcept { return statement_; }

private:
    int extendedCode_;
    QString message_;
    QString statement_;
};

} // namespace dao
