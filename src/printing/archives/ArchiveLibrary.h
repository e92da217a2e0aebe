#pragma once

#include "platform/dao/Forward.h"
#include "printing/printers/PrinterSettings.h"

#include <QDateTime>
#include <QString>

#include <memory>

// The archive library of editions (".Fae"): `InitEdt` tells its version and
// the program that wrote it, `Editions` holds one row per archived edition
// with its spool, `ParamEdt` the copies of the layouts they were printed
// with.
namespace printing::archives {

inline const QString kInitEdt = QStringLiteral("InitEdt");
inline const QString kEditions = QStringLiteral("Editions");
inline const QString kParamEdt = QStringLiteral("ParamEdt");
inline const QString kDefaultLibrary = QStringLiteral("SauveEdt.Fae");
// Spools go in and out of the library in pieces of this many bytes.
inline constexpr int kSpoolPiece = 50000;

// "Fae", whatever its case.
bool isArchiveFile(const QString& path);

// The library at `path`, created when missing; its missing tables are made,
// `ParamEdt` after `Param` of `layouts`. The identity row is not written.
std::unique_ptr<dao::Database> openForArchiving(const QString& path, dao::Database& layouts);

// What a library holds, for the checks before a restore.
struct LibraryContents {
    bool identity = false;      // `InitEdt` with a row
    int version = 0;
    bool tooNew = false;
    bool ours = false;
    bool editionsTable = false;
    bool editionRows = false;
    bool layoutsTable = false;
    bool layoutRows = false;
};
LibraryContents inspectLibrary(dao::Database& library);

struct ArchiveRow {
    QString nomParam;
    QString titre;
    PrinterEntry printer;
    QDateTime date;
};

// The copy of the current row of `layoutRow` (a `Param` row) and the
// edition's row with the spool file, in one transaction. Returns the
// edition's `Numero`.
int storeArchive(dao::Database& library, const dao::Recordset& layoutRow, const ArchiveRow& row,
                 const QString& spoolPath);

// `Fichier` of the current `Editions` row written to `path`; false when the
// file cannot be written.
bool extractSpool(const dao::Recordset& edition, const QString& path);

// The rows `Numero` of `ParamEdt` and of `Editions` of the archive, those
// that are still there, in one transaction.
void deleteArchive(dao::Database& library, int edition);

// `Editions` on index "Numero", or `ParamEdt` on index "Numero".
std::unique_ptr<dao::Recordset> openEditions(dao::Database& library);
std::unique_ptr<dao::Recordset> openLayoutCopies(dao::Database& library);
// Positions the table recordset on `Numero`; false when missing.
bool seekNumero(dao::Recordset& table, int numero);

} // namespace printing::archives
