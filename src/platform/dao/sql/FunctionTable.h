#pragma once

#include <QString>

namespace dao::sql {

// A function of the engine's expressions and what it becomes in SQLite.
struct FunctionSpec {
    const char* name;        // lower case, without "$"
    int minArgs;
    int maxArgs;
    const char* sqliteName;  // called with the same arguments; null: written specially
    bool aggregate;
};

// The function of that name (any case, "Left$" as "Left"); null when the
// dialect has none.
const FunctionSpec* findFunction(const QString& name);

} // namespace dao::sql
