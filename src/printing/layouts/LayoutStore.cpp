/*
 * Saves, reads, counts and deletes layouts as rows of one table, reached through an index on type
 * and number. A save encodes the layout, picks or checks its number inside a locked transaction,
 * and writes the row; a read seeks the row and decodes its bytes with the version stored beside
 * them. Engine errors do not leave these functions: a save tells the user and returns 0, the
 * others answer as if nothing had been found or done.
 */
#include "printing/layouts/LayoutStore.h"

#include "core/errors/ErrorReport.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/settings/Parametres.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Postes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/layouts/HeadingsFile.h"
#include "printing/layouts/LayoutBlock.h"
#include "printing/layouts/LayoutData.h"

namespace printing {

namespace {

const QString kTitle = QStringLiteral("Paramétrage d'édition");
constexpr int kHighestNumber = 99;

// Tied to a scope so that the pointer goes back to normal on every return and exception.
class Hourglass {
public:
    Hourglass() { windowhooks::busyPointer(true); }
    ~Hourglass() { windowhooks::busyPointer(false); }
};

std::unique_ptr<dao::Recordset> openParam(dao::Database* db)
{
    auto rs = db->OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("TypNum"));
    return rs;
}

// When it returns true the recordset stands on the row found; the callers rely on that to edit,
// read or delete it.
bool exists(dao::Recordset& rs, const QString& type, int number)
{
    rs.Seek(QStringLiteral("="), {type, number});
    return !rs.NoMatch();
}

// The first number from 1 to `highest` without a row; 0 when all are taken.
int firstFreeNumber(dao::Recordset& rs, const QString& type, int highest)
{
    // Gaps are filled first: with rows 1, 2 and 4 the answer is 3.
    for (int n = 1; n <= highest; ++n)
        if (!exists(rs, type, n))
            return n;
    return 0;
}

// Needed after a ">=" seek, which lands on the next type when the wanted one has no row, and while
// moving on, which can run past the last row; hence the Eof test before the field is read.
bool sameType(const dao::Recordset& rs, const QString& type)
{
    return !rs.Eof()
        && rs.Fields(QStringLiteral("TypParam")).Value().toString().compare(type, Qt::CaseInsensitive) == 0;
}

void reportFull(const QString& type, int highest)
{
    AfficheMessage(QStringLiteral("!#Les paramétrages n° 1 à ") + QString::number(highest) + QStringLiteral(" du type \"")
                       + type + QStringLiteral("\" existent tous.@Le paramétrage n'a pas été enregistré."),
                   kTitle);
}

} // namespace

int EnregistreParamEdition(dao::Database* db, const Layout& layout, const QRect& page, bool* modifiable)
{
    if (!db)
        return 0;
    Hourglass hourglass;
    const QString type = layout.type.toUpper();
    try {
        // Encoded before the transaction starts, so the lock is not held while picture files are
        // read, and a value that does not fit stops the save before the table is touched.
        const QByteArray block = encodeLayout(layout, page);
        // The free number is looked for inside the transaction that takes
        // it, so that two workstations cannot both take it.
        tables::LockedTransaction transaction(*db);
        if (!transaction.started())
            return 0;
        // Declared after the transaction, so that on an early return the recordset is destroyed
        // first.
        auto rs = openParam(db);
        int number = layout.number;
        if (number <= 0) {
            // A layout number of -5 tries 1 to 5, and 0 tries 1 to 99. A positive number skips the
            // search and may replace an existing row.
            const int highest = number == 0 ? kHighestNumber : -number;
            number = firstFreeNumber(*rs, type, highest);
            if (number == 0) {
                reportFull(type, highest);
                return 0;
            }
        }
        bool keep = modifiable ? *modifiable : true;
        if (exists(*rs, type, number)) {
            rs->Edit();
            // An existing row's own setting wins over the caller's, so saving again cannot change
            // whether a layout is modifiable.
            keep = rs->Fields(QStringLiteral("Modifiable")).Value().toBool();
        } else {
            rs->AddNew();
        }
        rs->Fields(QStringLiteral("TypParam")).SetValue(type);
        rs->Fields(QStringLiteral("NumParam")).SetValue(number);
        // Only a blank name is replaced; any other is cut to 50 characters with its outer spaces
        // kept.
        const QString name = layout.name.trimmed().isEmpty() ? QStringLiteral("<Sans Nom>") : layout.name.left(50);
        rs->Fields(QStringLiteral("NomParam")).SetValue(name);
        dao::Field data = rs->Fields(QStringLiteral("Data"));
        storeLayoutData(data, block);
        rs->Fields(QStringLiteral("Version")).SetValue(kLayoutVersion);
        rs->Fields(QStringLiteral("Modifiable")).SetValue(keep);
        if (EnregistreModif(rs.get()) != 0)
            return 0;
        // The recordset is let go before the commit.
        rs.reset();
        if (transaction.commit() != 0)
            return 0;
        // Set only once the commit has succeeded, so after a failed save the caller's value is
        // unchanged.
        if (modifiable)
            *modifiable = keep;
        return number;
    } catch (const runtime::RuntimeError& e) {
        errors::journalError(kTitle, e);
        AfficheMessage(QStringLiteral("!#") + e.description() + errors::developerWords(e), kTitle);
        return 0;
    }
}

std::optional<Layout> readLayoutRow(const dao::Recordset& row)
{
    Hourglass hourglass;
    try {
        // Filled locally: if decoding fails, the partly read layout is dropped here and the caller
        // gets none.
        Layout l;
        l.type = row.Fields(QStringLiteral("TypParam")).Value().toString();
        l.number = row.Fields(QStringLiteral("NumParam")).Value().toInt();
        l.name = row.Fields(QStringLiteral("NomParam")).Value().toString();
        l.modifiable = row.Fields(QStringLiteral("Modifiable")).Value().toBool();
        const int version = row.Fields(QStringLiteral("Version")).Value().toInt();
        decodeLayout(loadLayoutData(row.Fields(QStringLiteral("Data"))), version, l);
        return l;
    } catch (const runtime::RuntimeError&) {
        // An unreadable layout reads as none; the engine says so as for a missing one.
        return std::nullopt;
    }
}

std::optional<Layout> readLayout(dao::Database* db, const QString& type, int number)
{
    if (!db)
        return std::nullopt;
    try {
        auto rs = openParam(db);
        if (!exists(*rs, type, number))
            return std::nullopt;
        return readLayoutRow(*rs);
    } catch (const runtime::RuntimeError&) {
        // A table that cannot be read holds no layout the engine could print.
        return std::nullopt;
    }
}

bool ExisteParamEdition(dao::Database* db, const QString& type, int number)
{
    if (!db)
        return false;
    try {
        auto rs = openParam(db);
        return exists(*rs, type, number);
    } catch (const runtime::RuntimeError&) {
        // Unreadable: the caller proposes the number as new, and the save reports.
        return false;
    }
}

int LitParamRubriques(dao::Database* db, const QString& type, const QString& headingsFile)
{
    const std::optional<EditionType> record = readEditionType(headingsFile, type);
    const int limit = record ? record->limit : kHighestNumber;
    if (!db)
        return 0;
    try {
        auto rs = openParam(db);
        // Only the first part of the key is given, so the seek lands on the type's lowest number
        // and the rows follow in number order.
        rs->Seek(QStringLiteral(">="), {type});
        int count = 0;
        for (; !rs->NoMatch() && sameType(*rs, type) && count < limit; rs->MoveNext())
            ++count;
        // Counting stops at the limit: with a limit of 3, five rows give 3 and two rows give 0.
        return count >= limit ? limit : 0;
    } catch (const runtime::RuntimeError&) {
        // Nothing counted: the designer lets the user try, and the save reports.
        return 0;
    }
}

int LitParamDefaut(dao::Database* db, const QString& type)
{
    // A setting that is absent or not a number reads as 0 and leads on to the table. A nonzero one
    // is returned at once, even with a null database, without looking for its row.
    const int chosen = LitParametreDossier(QStringLiteral("Poste : ") + currentStationNumber(),
                                           QStringLiteral("ParamDéfaut_") + type)
                           .trimmed()
                           .toInt();
    if (chosen != 0 || !db)
        return chosen;
    try {
        auto rs = openParam(db);
        rs->Seek(QStringLiteral(">="), {type});
        return !rs->NoMatch() && sameType(*rs, type) ? rs->Fields(QStringLiteral("NumParam")).Value().toInt() : 0;
    } catch (const runtime::RuntimeError&) {
        // No default: the print dialog then asks for a layout.
        return 0;
    }
}

bool deleteLayout(dao::Database* db, const QString& type, int number)
{
    if (!db)
        return false;
    try {
        auto rs = openParam(db);
        // A row that is not there counts as deleted, so the result is still true.
        if (exists(*rs, type, number))
            rs->Delete();
        return true;
    } catch (const runtime::RuntimeError&) {
        // False tells the caller; a layout left behind is overwritten next time.
        return false;
    }
}

} // namespace printing
