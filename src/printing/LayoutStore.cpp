/*
 * Saves, reads and deletes print layouts in the Param table, keyed by type and number. Name and
 * key have fields of their own; the rest of a layout is packed by QDataStream into one binary
 * field. Writing and reading depend on the same field order and on a version number stored beside
 * the data. Database errors are caught here and turned into 0, no layout or false; saving also
 * shows a message.
 */
#include "printing/LayoutStore.h"

#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QDataStream>
#include <QIODevice>

namespace printing {

// Found by the lists of the layout through their element types.
static QDataStream& operator<<(QDataStream& out, const Zone& z)
{
    // This order is the stored format. The reading operator must follow it exactly, and any change
    // needs a new kStoreVersion, or older rows would be misread.
    return out << z.kind << z.rect << z.name << z.text << z.field << z.variable << z.font << z.fontSize << z.alignment
               << z.format << z.fill;
}

static QDataStream& operator>>(QDataStream& in, Zone& z)
{
    return in >> z.kind >> z.rect >> z.name >> z.text >> z.field >> z.variable >> z.font >> z.fontSize >> z.alignment
        >> z.format >> z.fill;
}

// Stored order again: both operators change together.
static QDataStream& operator<<(QDataStream& out, const Section& s) { return out << s.name << s.shortName << s.bottom; }
static QDataStream& operator>>(QDataStream& in, Section& s) { return in >> s.name >> s.shortName >> s.bottom; }

namespace {

// Version of the stored zones, kept in the field `Version`.
constexpr int kStoreVersion = 7;

// Type, number and name are left out because the row's own fields hold them.
QByteArray encode(const Layout& l)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Pins the encoding of Qt types, so that bytes written under one Qt release read back under a
    // later one.
    out.setVersion(QDataStream::Qt_6_4);
    out << l.script << l.page << l.font << l.fontSize << l.sections << l.zones;
    return bytes;
}

// On false `l` may be partly filled and must be dropped, as readLayout does.
bool decode(const QByteArray& bytes, Layout& l)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    in >> l.script >> l.page >> l.font >> l.fontSize >> l.sections >> l.zones;
    return in.status() == QDataStream::Ok;
}

QString typeCondition(const QString& type)
{
    QString quoted = type;
    // Doubles the quotes so the type stays inside its literal: a"b gives TypParam = "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QStringLiteral("TypParam = \"") + quoted + QLatin1Char('"');
}

// One above the highest number in use: 1, 2 and 7 give 8, and gaps are not filled. Without any row
// the maximum is Null, which converts to 0 and gives 1.
int nextNumber(dao::Database* db, const QString& type)
{
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Max(NumParam) FROM Param WHERE ") + typeCondition(type), dao::dbOpenSnapshot);
    return rs->Eof() ? 1 : rs->Fields(0).Value().toInt() + 1;
}

} // namespace

// Returns the number the layout was stored under, or 0 on failure. A positive number in the layout
// is kept and overwrites a row that has it; otherwise a new one is taken.
int EnregistreParamEdition(dao::Database* db, const Layout& layout)
{
    if (!db)
        return 0;
    try {
        // The next free number is taken inside the transaction that writes
        // it, so that two workstations cannot both take it.
        tables::LockedTransaction transaction(*db);
        if (!transaction.started())
            return 0;
        const int number = layout.number > 0 ? layout.number : nextNumber(db, layout.type);
        auto rs = db->OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
        rs->SetIndex(QStringLiteral("TypNum"));
        rs->Seek(QStringLiteral("="), {layout.type, number});
        if (rs->NoMatch()) {
            rs->AddNew();
            // The key is written for a new row only; an edited one was found by these same values.
            rs->Fields(QStringLiteral("TypParam")).SetValue(layout.type);
            rs->Fields(QStringLiteral("NumParam")).SetValue(number);
        } else {
            rs->Edit();
        }
        // At most 50 characters of the name are stored, so a longer one reads back shortened.
        rs->Fields(QStringLiteral("NomParam")).SetValue(layout.name.left(50));
        rs->Fields(QStringLiteral("Version")).SetValue(kStoreVersion);
        rs->Fields(QStringLiteral("Modifiable")).SetValue(true);
        rs->Fields(QStringLiteral("Data")).SetValue(encode(layout));
        if (EnregistreModif(rs.get()) != 0)
            return 0;
        // The record set is let go before the commit; the number is returned only if that
        // succeeds.
        rs.reset();
        return transaction.commit() == 0 ? number : 0;
    } catch (const runtime::RuntimeError& e) {
        AfficheMessage(QStringLiteral("!#") + e.description(), QStringLiteral("Impression"));
        return 0;
    }
}

std::optional<Layout> readLayout(dao::Database* db, const QString& type, int number)
{
    if (!db)
        return std::nullopt;
    try {
        auto rs = db->OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
        rs->SetIndex(QStringLiteral("TypNum"));
        rs->Seek(QStringLiteral("="), {type, number});
        // A row of another version counts as missing, since its bytes would not match the
        // operators above.
        if (rs->NoMatch() || rs->Fields(QStringLiteral("Version")).Value().toInt() != kStoreVersion)
            return std::nullopt;
        Layout l;
        l.type = type;
        l.number = number;
        l.name = rs->Fields(QStringLiteral("NomParam")).Value().toString();
        if (!decode(rs->Fields(QStringLiteral("Data")).Value().toByteArray(), l))
            return std::nullopt;
        return l;
    } catch (const runtime::RuntimeError&) {
        // An unreadable layout reads as none, as a missing one does.
        return std::nullopt;
    }
}

// True means the statement raised no error, not that such a layout existed.
bool deleteLayout(dao::Database* db, const QString& type, int number)
{
    if (!db)
        return false;
    try {
        db->Execute(QStringLiteral("DELETE * FROM Param WHERE ") + typeCondition(type) + QStringLiteral(" AND NumParam = ")
                    + QString::number(number));
        return true;
    } catch (const runtime::RuntimeError&) {
        // False tells the caller; a layout left behind is overwritten next time.
        return false;
    }
}

} // namespace printing
