/*
 * Walks every table of a company database whose name does not start with MSys and sets infinite or
 * NaN amounts to 0. Each table goes through in one pass and one transaction, its primary key read
 * beforehand so that a mended row can be named. The changes gather in one list, which is written
 * to the company journal once all tables are committed and then returned to the caller.
 */
#include "utilities/reorganisation/NonFiniteAmounts.h"

#include "core/errors/CompanyJournal.h"
#include "core/messages/AfficheEtat.h"
#include "platform/dao/Database.h"
#include "platform/dao/Index.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

#include <QStringList>

#include <cmath>

namespace reorg {

namespace {

bool isAmount(int type)
{
    return type == dao::dbCurrency || type == dao::dbSingle || type == dao::dbDouble;
}

// Names come in the order the index holds them, which fixes the order of the values in recordName.
// A table without a primary index gives an empty list.
QStringList keyFields(const dao::TableDef& table)
{
    QStringList names;
    const dao::Indexes indexes = table.Indexes();
    for (int i = 0; i < indexes.Count(); ++i) {
        if (!indexes[i].Primary())
            continue;
        const dao::Fields fields = indexes[i].Fields();
        for (int f = 0; f < fields.Count(); ++f)
            names << fields[f].Name();
    }
    return names;
}

// A key of two fields holding 12 and 3 gives "12/3"; with no key, the seventh row read gives
// "ligne 7", a position that holds only for this pass.
QString recordName(const dao::Recordset& rs, const QStringList& key, int row)
{
    if (key.isEmpty())
        return QStringLiteral("ligne ") + QString::number(row);
    QStringList values;
    for (const QString& name : key)
        values << rs.Fields(name).Value().toString();
    return values.join(QLatin1Char('/'));
}

} // namespace

QList<MendedAmount> zeroNonFiniteAmounts(dao::Database& base, const QString& fileName)
{
    QList<MendedAmount> mended;
    const dao::TableDefs tables = base.TableDefs();
    QStringList names;
    for (int i = 0; i < tables.Count(); ++i)
        if (!tables[i].Name().startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
            names << tables[i].Name();
    for (const QString& name : names) {
        const dao::TableDef table = base.TableDefs()[name];
        QStringList amounts;
        const dao::Fields fields = table.Fields();
        for (int i = 0; i < fields.Count(); ++i)
            if (isAmount(fields[i].Type()))
                amounts << fields[i].Name();
        if (amounts.isEmpty())
            continue;
        AfficheEtat(QStringLiteral("Vérification des montants de la table : ") + name);
        const QStringList key = keyFields(table);
        dao::Transaction transaction(base);
        auto rs = base.OpenRecordset(name, dao::dbOpenTable);
        int row = 0;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            ++row;
            QStringList bad;
            for (const QString& f : amounts) {
                const QVariant v = rs->Fields(f).Value();
                // NaN is caught as well as both infinities. A Null stays Null.
                if (!v.isNull() && !std::isfinite(v.toDouble()))
                    bad << f;
            }
            if (bad.isEmpty())
                continue;
            // Named before the edit begins, while the row still holds its stored values.
            const QString record = recordName(*rs, key, row);
            rs->Edit();
            for (const QString& f : bad) {
                rs->Fields(f).SetValue(0.0);
                mended.append({name, record, f});
            }
            rs->Update();
        }
        // One commit per table: an error in a later table leaves the earlier ones mended.
        transaction.Commit();
    }
    if (!mended.isEmpty()) {
        NomJournalSociete();
        EcritJournalSociete(QStringLiteral("MONTANTS NON FINIS REMIS A 0 : Réorganisation fichier ") + fileName);
        for (const MendedAmount& m : mended)
            EcritJournalSociete(QStringLiteral("       Table ") + m.table + QStringLiteral(", enregistrement ")
                                + m.record + QStringLiteral(" : ") + m.field);
        FermeJournalSociete();
    }
    return mended;
}

} // namespace reorg
