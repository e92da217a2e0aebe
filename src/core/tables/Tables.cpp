/*
 * Wraps database access so that callers get simple answers instead of engine errors where a
 * wrapper catches them. Openings register the database and let read locks go; saves, deletions and
 * table definitions pass through the locked write, which brings back a result and an error number.
 * A save checks number bounds first, then writes, and rereads the record if another workstation
 * changed it. The registry of open databases and the lock block depth are the state these
 * functions share.
 */
#include "core/tables/Tables.h"

#include "core/errors/ErrorHooks.h"
#include "core/errors/GereErreur.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/LockWaitNotice.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/RecordSave.h"
#include "core/tables/TransactionGuard.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QDateTime>

namespace {

constexpr int kMaxKeys = 8;

// `company` keeps its database alive, while `open` holds weak references so that listing databases
// does not prolong their life. Setting the company database does not add it to `open`; only
// OuvreBase does.
struct Registry {
    std::shared_ptr<dao::Database> company;
    QList<std::weak_ptr<dao::Database>> open;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// Inside a lock block the read locks are kept, since the block's work may still depend on them;
// outside one they are let go after each read.
void releaseIfIdle()
{
    if (tables::lockBlockDepth() == 0)
        tables::releaseReadLocks();
}

// After another workstation's change, the edit is given up and the record
// read as it now is: the caller shows that, never writes over it.
void reloadRecord(dao::Recordset& rs)
{
    try {
        if (rs.EditMode() != dao::dbEditNone)
            rs.CancelUpdate();
        // Edit is what reads the record again; cancelling at once keeps the fresh values without
        // leaving an edit open.
        rs.Edit();
        rs.CancelUpdate();
    } catch (const runtime::RuntimeError&) {
        // Deleted meanwhile, or busy: the next reading tells.
    }
}

} // namespace

namespace tables {

// A database closed while someone still holds its handle is left out too, hence the IsOpen test
// after the lock.
QList<std::shared_ptr<dao::Database>> openDatabases()
{
    QList<std::shared_ptr<dao::Database>> list;
    for (const auto& w : std::as_const(registry().open))
        if (auto db = w.lock(); db && db->IsOpen())
            list << db;
    return list;
}

} // namespace tables

std::shared_ptr<dao::Database> companyDatabase()
{
    return registry().company;
}

void setCompanyDatabase(std::shared_ptr<dao::Database> database)
{
    registry().company = std::move(database);
}

// Omitted values count as false or as empty text. A wrong number of values gives null, whereas an
// error from the opening itself goes through to the caller.
std::shared_ptr<dao::Database> OuvreBase(const QVariantList& a)
{
    if (a.isEmpty() || a.size() > 4)
        return nullptr;
    // The three hooks are in place before the opening, so that they already serve if it meets an
    // error or a lock.
    tables::installTransactionRollback();
    tables::installLockWaitOn();
    tables::installLockWaitNotice();
    std::shared_ptr<dao::Database> db = dao::OpenDatabase(
        a.value(0).toString(), a.size() > 1 && a[1].toBool(), a.size() > 2 && a[2].toBool(),
        a.size() > 3 ? a[3].toString() : QString());
    // Each opening clears out the references to databases that are gone, which keeps the list from
    // growing.
    registry().open.removeIf([](const std::weak_ptr<dao::Database>& w) { return w.expired(); });
    registry().open << db;
    tables::releaseReadLocks();
    return db;
}

// Null stands for wrong arguments only; an engine error is thrown to the caller.
std::unique_ptr<dao::Recordset> OuvreTable(dao::Database* base, const QVariantList& a)
{
    if (!base || a.isEmpty() || a.size() > 3)
        return nullptr;
    auto rs = base->OpenRecordset(a[0].toString(), a.size() > 1 ? a[1].toInt() : 0, a.size() > 2 ? a[2].toInt() : 0);
    releaseIfIdle();
    return rs;
}

std::unique_ptr<dao::Recordset> openTableOnIndex(dao::Database* base, const QString& table, const QString& index,
                                                 const QString& comparison, const QVariantList& keys)
{
    if (!base)
        return nullptr;
    auto rs = base->OpenTable(table, index, comparison, keys);
    releaseIfIdle();
    return rs;
}

// False covers a null recordset, too many keys, an error and a key not found, so it does not prove
// that the record is missing.
bool ChercheCle(dao::Recordset* rs, const QString& comparaison, const QVariantList& cles)
{
    if (!rs)
        return false;
    if (cles.size() > kMaxKeys) {
        messages::PlainBoxRequest box;
        box.text = QStringLiteral("Nombre d'arguments incorrect !");
        modal::Seam<messages::PlainBoxRequest>::ask(box);
        return false;
    }
    try {
        rs->Seek(comparaison, cles);
        releaseIfIdle();
        return !rs->NoMatch();
    } catch (...) {
        GereErreur(QStringLiteral("Tache (SA)"));
        return false;
    }
}

// 0 means the recordset stands on a record; an empty one gives 1, as an error does. The recordset
// must not be null.
int LitPremier(dao::Recordset* rs)
{
    try {
        rs->MoveFirst();
        return rs->Eof() || rs->Bof() ? 1 : 0;
    } catch (...) {
        // 1 is this wrapper's answer for nothing read.
        return 1;
    }
}

int LitDernier(dao::Recordset* rs)
{
    try {
        rs->MoveLast();
        return rs->Eof() || rs->Bof() ? 1 : 0;
    } catch (...) {
        // 1 is this wrapper's answer for nothing read.
        return 1;
    }
}

// A null in a Long field reads as 0. An unknown field name is not caught here, unlike errors in
// the moves above.
QVariant LitValeurChamp(dao::Recordset* rs, const QString& champ)
{
    const dao::Field field = rs->Fields(champ);
    const QVariant value = field.Value();
    return value.isNull() ? valueOrTypeDefault(value, field.Type()) : value;
}

QVariant valueOrTypeDefault(const QVariant& value, int type)
{
    if (!value.isNull())
        return value;
    // One range test covers Boolean and the number types, which follow each other in the DAO
    // numbering, so a null Boolean comes back as the number 0.
    if (type >= dao::dbBoolean && type <= dao::dbDouble)
        return 0;
    if (type == dao::dbDate)
        return QVariant();
    return QString(QLatin1String(""));
}

QVariant LitChamp(dao::Recordset* rs, const QString& champ)
{
    return LitValeurChamp(rs, champ);
}

namespace {

void reportRefusedValue(RangeFault fault, bool silent, std::optional<RangeFault>* refusal)
{
    // `refusal` comes before `silent`: a caller that passes it receives the fault even in a silent
    // save.
    if (refusal)
        *refusal = std::move(fault);
    else if (!silent)
        AfficheMessage(QStringLiteral("!#La valeur du champ '") + fault.field + QStringLiteral("' n'est pas acceptée (")
                           + fault.why + QStringLiteral(").@L'enregistrement n'est pas effectué."),
                       QStringLiteral("Enregistrement"));
}

} // namespace

int EnregistreModif(dao::Recordset* rs, bool silencieux, std::optional<RangeFault>* refus)
{
    return saveRecord(rs, silencieux, refus, {});
}

// Three outcomes: a refused value gives 1 after being reported or handed over, an error taken by
// `absorbs` gives 0, and anything else gives the result of the locked write.
int saveRecord(dao::Recordset* rs, bool silencieux, std::optional<RangeFault>* refus,
               const std::function<bool(const runtime::RuntimeError&)>& absorbs)
{
    std::optional<RangeFault> fault = fieldOutOfRange(*rs);
    WriteOutcome outcome;
    if (!fault)
        outcome = runLockedWrite(
            WriteKind::RecordUpdate,
            [rs, &fault, &absorbs] {
                // Errors swallowed here look like a finished write to runLockedWrite, so it
                // neither retries nor reports them; those rethrown get its usual treatment.
                try {
                    rs->Update();
                } catch (const runtime::RuntimeError& e) {
                    if (absorbs && absorbs(e))
                        return;
                    if (e.number() != dao::err::FieldTooSmall)
                        throw;
                    // `fault` belongs to the enclosing function, so setting it here turns the
                    // write's apparent success into a refusal below. With no text too long, the
                    // engine's error is thrown on.
                    fault = textTooLong(*rs);
                    if (!fault)
                        throw;
                }
            },
            silencieux);
    // Serves both the number fault found before the write and the text fault found after the
    // engine refused it.
    if (fault) {
        reportRefusedValue(std::move(*fault), silencieux, refus);
        return 1;
    }
    // Done after the locked write has given up, so the caller's recordset shows the other
    // workstation's values; the result stays the failure.
    if (outcome.error == dao::err::DataChanged)
        reloadRecord(*rs);
    return outcome.result;
}

// There is no recordset to examine, so the caller has to work out `fault` beforehand, and no
// record is read again after a conflict.
int saveBoundRow(const std::optional<RangeFault>& fault, const std::function<void()>& write, bool silent,
                 std::optional<RangeFault>* refusal)
{
    if (fault) {
        reportRefusedValue(*fault, silent, refusal);
        return 1;
    }
    return runLockedWrite(WriteKind::RecordUpdate, write, silent).result;
}

int SupprimeEnregistrement(dao::Recordset* rs, bool silencieux)
{
    return runLockedWrite(WriteKind::RecordDelete, [rs] { rs->Delete(); }, silencieux).result;
}

int SupprimeTable(dao::Database* base, const QString& table, bool silencieux)
{
    return runLockedWrite(
               WriteKind::TableDelete,
               [base, table] {
                   // The refresh belongs to the same write, so the list of tables is read again
                   // before success is returned.
                   base->TableDefs().Delete(table);
                   base->TableDefs().Refresh();
               },
               silencieux)
        .result;
}

int AjouteDefinitionTable(dao::Database* base, const dao::TableDef& definition, bool silencieux)
{
    // Taken before the write because the fallback needs only the name, not the whole definition.
    const QString name = definition.Name();
    return runLockedWrite(
               WriteKind::TableAppend,
               [base, definition] {
                   base->TableDefs().Append(definition);
                   base->TableDefs().Refresh();
               },
               silencieux,
               [base, name, silencieux]() -> int {
                   // Only a temporary table may lose its rows here.
                   if (!name.startsWith(QLatin1String("Tmp_"), Qt::CaseInsensitive))
                       return 1;
                   // Reached for `tmp_Stock` as for `Tmp_Stock`, since case is ignored. The table
                   // keeps the structure it has and only its rows go, so 0 means a table ready for
                   // use, not that `definition` was applied.
                   try {
                       base->Execute(QStringLiteral("DELETE * FROM [") + name + QLatin1Char(']'));
                       return 0;
                   } catch (const runtime::RuntimeError& e) {
                       if (!silencieux)
                           GereErreur(tables::applicationTitle() + QStringLiteral(" (T_ATDA)"), e);
                       return 1;
                   }
               })
        .result;
}

// The caller's pointer is null afterwards, whether or not closing succeeded; a null one is
// accepted.
void FermeRecordset(std::unique_ptr<dao::Recordset>& rs)
{
    try {
        if (rs)
            rs->Close();
    } catch (...) {
        // Closing never fails the caller: the recordset is let go below.
    }
    rs.reset();
}

void FermeBase(std::shared_ptr<dao::Database>& base)
{
    try {
        if (base)
            base->Close();
    } catch (...) {
        // Closing never fails the caller: the handle is let go below.
    }
    // Has to precede the reset of `base`, which the comparison needs. Without it the registry
    // would keep the closed database alive and companyDatabase would go on handing it out.
    if (registry().company == base)
        registry().company.reset();
    base.reset();
    tables::releaseReadLocks();
}

// `Stock` becomes `[Stock]`, in the caller's variable as well; a text that already holds a bracket
// is used as it is. Having no company database also counts 0.
qint32 CompteEnregistrements(QString& table)
{
    if (!table.contains(QLatin1Char('[')))
        table = QLatin1Char('[') + table + QLatin1Char(']');
    try {
        std::shared_ptr<dao::Database> db = companyDatabase();
        if (!db)
            return 0;
        auto rs = db->OpenRecordset(QStringLiteral("Select Count(*) from ") + table, dao::dbOpenSnapshot);
        const qint32 count = rs->Fields(0).Value().toInt();
        rs->Close();
        return count;
    } catch (...) {
        // A table that cannot be counted counts 0, which callers take as empty.
        return 0;
    }
}

// The number 0, false and a text made of spaces are not empty.
bool EstVide(const QVariant& valeur)
{
    if (valeur.isNull() || !valeur.isValid())
        return true;
    return valeur.typeId() == QMetaType::QString && valeur.toString().isEmpty();
}

// A null of any type becomes text, even one from a number field; valueOrTypeDefault is the one
// that looks at the type.
QVariant ValeurNonNulle(const QVariant& valeur)
{
    return valeur.isNull() ? QVariant(QString(QLatin1String(""))) : valeur;
}
