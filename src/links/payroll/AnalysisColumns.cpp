/*
 * Keeps the columns of a template table in step with the rubrics stored in RubriquePaye, two
 * columns to a rubric. The stored codes are read first; columns whose code is gone are then
 * deleted, and missing ones are appended. Tables whose names mark them as copies of the template
 * are deleted only if one of these two passes changed something, so a run that finds everything in
 * place leaves them alone.
 */
#include "links/payroll/AnalysisColumns.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"

#include <QStringList>

namespace {

const QString kTemplate = QStringLiteral("SysAnaMo");

struct Rubric {
    QString code;
    QString label;
};

QList<Rubric> employeeRubrics(dao::Database& db)
{
    QList<Rubric> rubrics;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Code, Libelle FROM RubriquePaye ORDER BY Ordre"),
                               dao::dbOpenSnapshot);
    // Codes are trimmed because column names are built from them and compared with them.
    for (; !rs->Eof(); rs->MoveNext())
        rubrics.append({rs->Fields(0).Value().toString().trimmed(), rs->Fields(1).Value().toString()});
    return rubrics;
}

// The rubric code a column stands for; empty for a column that is no
// rubric's (the fixed ones, hour categories included).
QString rubricOf(const QString& field)
{
    // The leading space belongs to these names: "Nb HN" leaves " HN", which is a fixed column,
    // whereas "NbHN" would leave "HN" and pass for a rubric's.
    static const QStringList categories{" HN", " HA", " HI", " H25", " H50", " H75", " H100"};
    QString code;
    if (field.startsWith(QLatin1String("Montant")))
        code = field.mid(7);
    else if (field.startsWith(QLatin1String("Nb")))
        code = field.mid(2);
    else
        return {};
    return categories.contains(code) ? QString() : code;
}

void addColumn(dao::TableDef& table, const QString& name, const QString& caption, const QString& format)
{
    dao::Field field = table.CreateField(name, dao::dbDouble);
    table.Fields().Append(field);
    // The field is fetched again from the table because DAO accepts user-defined properties only
    // on a field that has already been appended.
    dao::Field stored = table.Fields()[name];
    dao::Properties properties = stored.Properties();
    properties.Append(stored.CreateProperty(QStringLiteral("NomClair"), dao::dbText, caption));
    properties.Append(stored.CreateProperty(QStringLiteral("ZUVFormat"), dao::dbText, format));
}

} // namespace

bool alignLabourAnalysisColumns(dao::Database& db)
{
    if (!db.TableDefs().Contains(kTemplate))
        return false;
    const QList<Rubric> rubrics = employeeRubrics(db);
    QStringList codes;
    for (const Rubric& r : rubrics)
        codes << r.code;
    dao::TableDef table = db.TableDefs()[kTemplate];
    bool changed = false;
    // The rubric columns follow the fixed ones: read from the end, the first
    // column that is no rubric's ends them.
    for (int i = table.Fields().Count() - 1; i >= 0; --i) {
        const QString name = table.Fields()[i].Name();
        const QString code = rubricOf(name).trimmed();
        if (code.isEmpty())
            break;
        if (!codes.contains(code, Qt::CaseInsensitive)) {
            // Deleting while walking backwards leaves the indexes still to be visited unchanged.
            table.Fields().Delete(name);
            changed = true;
        }
    }
    for (const Rubric& r : rubrics) {
        if (r.code.isEmpty())
            continue;
        // The two columns are tested separately, so a rubric that has only one of them gets the
        // other. Code "PAN" needs both "NbPAN" and "MontantPAN".
        if (!table.Fields().Contains(QStringLiteral("Nb") + r.code)) {
            addColumn(table, QStringLiteral("Nb") + r.code, QStringLiteral("Nombre ") + r.label, QStringLiteral("{2}"));
            changed = true;
        }
        if (!table.Fields().Contains(QStringLiteral("Montant") + r.code)) {
            addColumn(table, QStringLiteral("Montant") + r.code, QStringLiteral("Montant ") + r.label,
                      QStringLiteral("{T}"));
            changed = true;
        }
    }
    if (!changed)
        return false;
    // The names are gathered before anything is deleted, since a deletion inside the counting loop
    // would shift the indexes and skip tables.
    QStringList copies;
    dao::TableDefs tables = db.TableDefs();
    tables.Refresh();
    for (int i = 0; i < tables.Count(); ++i) {
        const QString name = tables[i].Name();
        if (name.startsWith(QLatin1String("Tmp_AnaMo"), Qt::CaseInsensitive))
            copies << name;
    }
    for (const QString& name : copies)
        tables.Delete(name);
    return true;
}
