#pragma once

#include "schema/Database.h"

namespace schema {

// The company database of the first version of the accounting program
// ("COMPTA" + number + ".Mdb"), as the accounting link reads and writes
// it: journals, chart of accounts, third parties, analytic posts and its
// settings. Not a template of the program folder.
DatabaseDecl comptaDatabase(const QString& numero);

} // namespace schema
