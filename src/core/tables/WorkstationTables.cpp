/*
 * Prepares work tables that belong to one workstation by copying the structure, not the rows, of a
 * template table. A request first works out the name, then tries to empty a table already there,
 * and only if that fails builds a definition field by field and index by index and appends it. The
 * caller gets a yes or no answer, with the name filled in either way.
 */
#include "core/tables/WorkstationTables.h"

#include "core/tables/Tables.h"
#include "core/taskfile/Postes.h"
#include "platform/dao/Database.h"
#include "platform/dao/OnePassCache.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace {

dao::Field copyField(const dao::TableDef& def, const dao::Field& from)
{
    // A size is passed for text only; the other types get 0.
    dao::Field field = def.CreateField(from.Name(), from.Type(), from.Type() == dao::dbText ? from.Size() : 0);
    field.SetAttributes(from.Attributes());
    field.SetRequired(from.Required());
    // The setting is copied just for text and memo, the types that can hold an empty string.
    if (from.Type() == dao::dbText || from.Type() == dao::dbMemo)
        field.SetAllowZeroLength(from.AllowZeroLength());
    if (!from.DefaultValue().isEmpty())
        field.SetDefaultValue(from.DefaultValue());
    return field;
}

dao::Index copyIndex(const dao::TableDef& def, const dao::Index& from)
{
    dao::Index index = def.CreateIndex(from.Name());
    index.SetPrimary(from.Primary());
    index.SetUnique(from.Unique());
    const dao::Fields fields = from.Fields();
    // The attributes go along with the name, so a descending field stays descending in the copy.
    for (int i = 0; i < fields.Count(); ++i)
        index.Fields().Append(index.CreateField(fields[i].Name(), fields[i].Attributes()));
    return index;
}

bool emptyTable(dao::Database& base, const QString& name)
{
    try {
        // The last run's rows are each read once to be let go: kept in the
        // cache, a large analysis would cost its size in memory again.
        dao::OnePassCache cache(base);
        // `cache` is declared before this and lives until the function returns, so it covers the
        // whole deletion.
        base.Execute(QStringLiteral("DELETE FROM [") + name + QLatin1Char(']'));
        return true;
    } catch (const runtime::RuntimeError&) {
        // A missing table: it is made below.
        return false;
    }
}

} // namespace

// `SysAnalyse` on workstation `01` gives `Tmp_Analyse01`. The `Tmp_` prefix is also what allows
// AjouteDefinitionTable to empty such a table.
QString nomTableTemporaire(const QString& source, const QString& poste)
{
    QString modele = source;
    if (modele.startsWith(QLatin1String("SYS"), Qt::CaseInsensitive))
        modele = modele.mid(3);
    return QStringLiteral("Tmp_") + modele + poste;
}

bool CreeTableTemporaire(dao::Database& base, const QString& source, QString& nomTable)
{
    nomTable = nomTableTemporaire(source, currentStationNumber());
    // A table that could be emptied is taken as it is, without being compared with the template:
    // later changes to the template's fields do not reach it.
    if (emptyTable(base, nomTable))
        return true;
    try {
        const dao::TableDef modele = base.TableDefs()[source];
        dao::TableDef def = base.CreateTableDef(nomTable);
        const dao::Fields fields = modele.Fields();
        for (int i = 0; i < fields.Count(); ++i)
            def.Fields().Append(copyField(def, fields[i]));
        const dao::Indexes indexes = modele.Indexes();
        // Foreign indexes come from relations with other tables, which the copy does not take part
        // in.
        for (int i = 0; i < indexes.Count(); ++i)
            if (!indexes[i].Foreign())
                def.Indexes().Append(copyIndex(def, indexes[i]));
        // Silent, since the caller does the telling. Should the table exist after all,
        // AjouteDefinitionTable can still empty it and give 0.
        return AjouteDefinitionTable(&base, def, true) == 0;
    } catch (const runtime::RuntimeError&) {
        // The service answers false and the caller tells the user.
        return false;
    }
}

bool CreeTableTemporaire(const QString& source, QString& nomTable)
{
    const std::shared_ptr<dao::Database> base = companyDatabase();
    if (!base) {
        // The name is set here too, so the caller can mention it although no table was made.
        nomTable = nomTableTemporaire(source, currentStationNumber());
        return false;
    }
    return CreeTableTemporaire(*base, source, nomTable);
}
