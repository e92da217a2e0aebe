/*
 * Fills a table of another database from a query, one new record per row read. A target table is
 * either checked against the chosen columns or created from the source's field definitions before
 * the copy runs. The copy pairs fields by position alone, so the check insists on the same count
 * and the same names in the same order. A row the target refuses does not stop the run: it is
 * counted apart from those written.
 */
#include "exchange/export/ExportBase.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

QString checkTargetTable(dao::Database& cible, const QString& table, const QList<ExportFieldColumn>& colonnes)
{
    const dao::TableDef t = cible.TableDefs()[table];
    const dao::Fields champs = t.Fields();
    // The counts are compared first, which keeps champs[i] within range in the loop below.
    if (champs.Count() != colonnes.size())
        return QStringLiteral("!#La table ") + table + QStringLiteral(" contient ") + QString::number(champs.Count())
               + QStringLiteral(" champs .") + QStringLiteral("@ Vous essayez d'en exporter ")
               + QString::number(colonnes.size());
    for (int i = 0; i < colonnes.size(); ++i)
        if (champs[i].Name().compare(colonnes[i].nom, Qt::CaseInsensitive) != 0)
            return QStringLiteral("!#La structure de la table ") + table + QStringLiteral(" est différente")
                   + QStringLiteral("@ du fichier que vous essayez d' exporter ");
    return QString();
}

void createTargetTable(dao::Database& source, const QString& tableSource, dao::Database& cible, const QString& table,
                    const QList<ExportFieldColumn>& colonnes)
{
    const dao::Fields champsSource = source.TableDefs()[tableSource].Fields();
    dao::TableDef t = cible.CreateTableDef(table);
    for (const ExportFieldColumn& c : colonnes) {
        const dao::Field f = champsSource[c.nom];
        // The definition comes from the source field, not from the column's length. A size is
        // passed for text fields, 0 for other types.
        t.Fields().Append(t.CreateField(f.Name(), f.Type(), f.Type() == dao::dbText ? f.Size() : 0));
    }
    cible.TableDefs().Append(t);
}

CompteExportBase exportToDatabase(dao::Database& source, const QString& sql, dao::Database& cible, const QString& table,
                             const std::function<void(qint64)>& progres)
{
    CompteExportBase compte;
    auto rs = source.OpenRecordset(sql, dao::dbOpenSnapshot);
    auto out = cible.OpenRecordset(table, dao::dbOpenTable);
    const int n = rs->Fields().Count();
    for (; !rs->Eof(); rs->MoveNext()) {
        // Stays false when the save returns a non-zero code and when any step of the row throws,
        // so both kinds of refusal take the same branch below.
        bool ecrit = false;
        try {
            out->AddNew();
            for (int i = 0; i < n; ++i)
                out->Fields(i).SetValue(rs->Fields(i).Value());
            // Silent: the refused rows are told as one count at the end.
            ecrit = EnregistreModif(out.get(), true) == 0;
        } catch (const runtime::RuntimeError&) {
        }
        if (ecrit) {
            ++compte.ecrits;
        } else {
            // Drops the half-filled record before the next AddNew.
            out->CancelUpdate();
            ++compte.ignores;
        }
        if (progres)
            progres(compte.ecrits + compte.ignores);
    }
    return compte;
}
