/*
 * Throws a replacement error under a new number. When the error met is a SqliteError, its extended
 * code, message and statement pass into the new one; otherwise a plain RuntimeError is thrown.
 */
#include "platform/dao/RetoldError.h"

#include "platform/dao/Errors.h"
#include "platform/dao/SqliteError.h"

namespace dao {

void raiseInstead(const runtime::RuntimeError& met, int number, const QString& arg1, const QString& arg2)
{
    raiseRetold(met, number, errorText(number, arg1, arg2));
}

void raiseRetold(const runtime::RuntimeError& met, int number, const QString& description)
{
    if (const auto* words = dynamic_cast<const SqliteError*>(&met))
        throw SqliteError(number, description, words->extendedCode(), words->sqliteMessage(), words->statement());
    throw runtime::RuntimeError(number, description);
}

} // namespace dao
