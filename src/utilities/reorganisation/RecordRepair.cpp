/*
 * Finds records whose text is longer than its field and replaces each one by a version that fits.
 * The check and the repair are separate: refuseOversizedText runs one query per table and throws
 * at the first hit, while Repair reads the tables record by record. For a defective record Repair
 * journals the values first, then deletes the record and adds it again inside one transaction. The
 * counts and the journal flag live in the Repair object, so they cover all the tables of one call.
 */
#include "utilities/reorganisation/RecordRepair.h"

#include "core/errors/CompanyJournal.h"
#include "core/messages/AfficheEtat.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QStringList>

namespace reorg {

namespace {

bool isTextField(int type) { return type == dao::dbText; }

// "Len([A]) > 8 OR Len([B]) > 30"; empty for a table without text fields.
QString oversizedCondition(const dao::TableDef& table)
{
    QStringList terms;
    const dao::Fields fields = table.Fields();
    for (int i = 0; i < fields.Count(); ++i)
        if (isTextField(fields[i].Type()))
            terms << QStringLiteral("Len([%1]) > %2").arg(fields[i].Name()).arg(fields[i].Size());
    return terms.join(QStringLiteral(" OR "));
}

// Same test as oversizedCondition, made on the current record. A Null reads as an empty string of
// length 0, so it is not counted as defective.
bool defective(const dao::Recordset& rs)
{
    const dao::Fields fields = rs.Fields();
    for (int i = 0; i < fields.Count(); ++i)
        if (isTextField(fields[i].Type()) && fields[i].Value().toString().size() > fields[i].Size())
            return true;
    return false;
}

// The value the record is added again with.
QVariant mended(const dao::Field& field, const QVariant& value)
{
    const int type = field.Type();
    // Text is cut from the right: with a Size of 8, "ABCDEFGHIJ" goes back as "ABCDEFGH". A memo
    // is returned whole, since only dbText fields are measured.
    if (isTextField(type) || type == dao::dbMemo) {
        // A Null stays Null where the field refuses "": the record is kept.
        if (value.isNull())
            return field.AllowZeroLength() ? QVariant(QString(QLatin1String(""))) : QVariant();
        return isTextField(type) ? value.toString().left(field.Size()) : value;
    }
    // The range relies on the DAO type numbers following each other from dbBoolean (1) to dbDouble
    // (7). A Null Long (4) becomes 0, while a Null date (8) falls through and stays Null.
    if (value.isNull() && type >= dao::dbBoolean && type <= dao::dbDouble)
        return 0;
    return value;
}

class Repair {
public:
    Repair(dao::Database& base, QString fileName) : base_(base), fileName_(std::move(fileName)) {}

    RepairCount run()
    {
        // The names are gathered first, so the loop that rewrites records does not walk the live
        // table collection.
        QStringList names;
        const dao::TableDefs tables = base_.TableDefs();
        for (int i = 0; i < tables.Count(); ++i)
            names << tables[i].Name();
        for (const QString& name : names)
            repairTable(name);
        // The journal is opened by the first defective record, so a run that found none has
        // nothing to close.
        if (journalled_)
            FermeJournalSociete();
        return count_;
    }

private:
    void repairTable(const QString& name)
    {
        AfficheEtat(QStringLiteral("Vérification des enregistrements de la table : ") + name);
        auto rs = base_.OpenRecordset(name, dao::dbOpenTable);
        // The loop has no step of its own: a sound record moves forward, a rewritten one restarts
        // from the top because the deleted record is no longer a position to continue from. Each
        // rewrite takes away one oversized record and adds none, so the restarts come to an end.
        for (rs->MoveFirst(); !rs->Eof();) {
            if (!defective(*rs)) {
                rs->MoveNext();
                continue;
            }
            rewrite(*rs, name);
            rs->MoveFirst();
        }
    }

    void rewrite(dao::Recordset& rs, const QString& table)
    {
        journal(rs, table);
        const dao::Fields fields = rs.Fields();
        // The values must be copied before Delete, after which the current record can no longer be
        // read.
        QVariantList values;
        for (int i = 0; i < fields.Count(); ++i)
            values << fields[i].Value();
        // The old record goes either way; the new one only when it saves.
        dao::Transaction transaction(base_);
        rs.Delete();
        try {
            rs.AddNew();
            for (int i = 0; i < fields.Count(); ++i) {
                dao::Field field = rs.Fields()[i];
                field.SetValue(mended(field, values[i]));
            }
            rs.Update();
            // Reached only when Update has accepted the record. A refusal jumps to the catch,
            // which drops the pending record and counts a deletion instead.
            ++count_.corrected;
        } catch (const runtime::RuntimeError&) {
            rs.CancelUpdate();
            ++count_.deleted;
        }
        // Commit stands after the try so that it covers both outcomes, the replacement and the
        // plain deletion.
        transaction.Commit();
    }

    void journal(const dao::Recordset& rs, const QString& table)
    {
        if (!journalled_) {
            NomJournalSociete();
            EcritJournalSociete(QStringLiteral("ERREUR 3163 : Réorganisation fichier ") + fileName_);
        }
        journalled_ = true;
        EcritJournalSociete(QStringLiteral("       Enregistrement défectueux : Table ") + table);
        const dao::Fields fields = rs.Fields();
        // All fields are written with their full values, so text cut or lost by the rewrite can
        // still be read in the journal.
        for (int i = 0; i < fields.Count(); ++i)
            EcritJournalSociete(QStringLiteral("          ") + fields[i].Name() + QStringLiteral(" : ")
                                + fields[i].Value().toString());
    }

    dao::Database& base_;
    QString fileName_;
    RepairCount count_;
    bool journalled_ = false;
};

} // namespace

void refuseOversizedText(dao::Database& base)
{
    const dao::TableDefs tables = base.TableDefs();
    for (int i = 0; i < tables.Count(); ++i) {
        const QString condition = oversizedCondition(tables[i]);
        // Without text fields the WHERE clause would be empty and the query invalid.
        if (condition.isEmpty())
            continue;
        auto rs = base.OpenRecordset(QStringLiteral("SELECT TOP 1 * FROM [") + tables[i].Name()
                                         + QStringLiteral("] WHERE ") + condition,
                                     dao::dbOpenSnapshot);
        if (!rs->Eof())
            throw runtime::RuntimeError(dao::err::FieldTooSmall, tables[i].Name());
    }
}

RepairCount repairRecords(dao::Database& base, const QString& fileName)
{
    return Repair(base, fileName).run();
}

} // namespace reorg
