#pragma once

#include "platform/dao/Forward.h"
#include "printing/layouts/LibraryFiles.h"

#include <QString>

#include <functional>
#include <memory>

// Libraries of layouts (".Fep" files): a copy of the table `Param` and the
// table `Init` telling the version of their layouts and the program that
// wrote them, which must be this one.
namespace printing::designer {

// "Fep", whatever its case.
bool isLibraryFile(const QString& path);

// Exports the layout (type, number) of `local` into the library file,
// created with its tables when missing. `overwrite` is asked when the
// library holds that type and number already. Every refusal and the success
// are told. True when the layout was copied.
bool exportLayout(dao::Database* local, const QString& path, const QString& type, int number,
                  const std::function<bool()>& overwrite);

// The library opened for an import, its identity and contents checked
// (refusals told); none when it cannot be imported from.
std::unique_ptr<dao::Database> openLibraryForImport(const QString& path);

// Copies the library's layout (type, number) into `local` under `name`,
// with the first number free for the type within its `maximum`; an
// existing layout is never replaced. Returns the number given, 0 when
// nothing was imported (told).
int importLayout(dao::Database* library, dao::Database* local, const QString& type, int number, const QString& name,
                 int maximum);

} // namespace printing::designer
