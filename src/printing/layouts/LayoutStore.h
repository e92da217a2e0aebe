#pragma once

#include "platform/dao/Forward.h"
#include "printing/layouts/HeadingsFile.h"
#include "printing/layouts/Layout.h"

#include <optional>

// Print layouts kept in the table `Param` of the print-layout database, one
// row per (type, number), the layout itself in the row's `Data`.
namespace printing {

// Saves the layout under its type and number, keeping only the items that
// meet `page`. A negative number -n takes the first number from 1 to n that
// has no row, and 0 the first from 1 to 99. `modifiable` (may be null: true)
// is written for a new row; for an existing one it takes the row's value,
// which stays. Returns the number used; 0 when nothing was saved (told),
// among others when every number from 1 to n is taken.
int EnregistreParamEdition(dao::Database* db, const Layout& layout, const QRect& page, bool* modifiable = nullptr);

// The layout (type, number), or the one of the current row of a recordset
// over `Param` (an archive's copy); none when missing or unreadable. Its
// pictures are temporary files that go with the last copy of their items.
std::optional<Layout> readLayout(dao::Database* db, const QString& type, int number);
std::optional<Layout> readLayoutRow(const dao::Recordset& row);

bool ExisteParamEdition(dao::Database* db, const QString& type, int number);

// The type's limit of layouts when it holds that many already, else 0. The
// limit comes from the headings file (99 when the type is not there).
int LitParamRubriques(dao::Database* db, const QString& type, const QString& headingsFile = headingsFilePath());

// The workstation's default layout of the type ("ParamDéfaut_" + type in its
// section of the company settings), else the type's lowest number, else 0.
int LitParamDefaut(dao::Database* db, const QString& type);

bool deleteLayout(dao::Database* db, const QString& type, int number);

} // namespace printing
