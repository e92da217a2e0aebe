/*
 * Builds the groups of the data panel from a script analysis, the type's headings and the company
 * database. dataGroups first turns the script's lists into groups, then attaches each heading to a
 * list on the same table or to a table group of its own, and gathers the rest in the two fixed
 * groups. The database only supplies display texts, so without it the panel still fills, showing
 * plain names.
 */
#include "printing/designer/DataEntries.h"

#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Property.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/storage/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>

namespace printing::designer {

namespace {

// Table and group names are compared through this, so " client" and "CLIENT" meet, while the
// stored spelling is left as it is.
QString key(const QString& name) { return name.trimmed().toUpper(); }

QString clearName(const dao::Properties& properties)
{
    if (!properties.Contains(QStringLiteral("NomClair")))
        return QString();
    return properties[QStringLiteral("NomClair")].Value().toString().trimmed();
}

// The `NomClair` of a table (field empty) or of its field; "" when none.
QString storedClearName(dao::Database* company, const QString& table, const QString& field = QString())
{
    if (!company || table.isEmpty())
        return QString();
    // A database error here costs just the clear name: the empty result makes orName fall back to
    // the plain name.
    try {
        if (!company->TableDefs().Contains(table))
            return QString();
        const dao::TableDef def = company->TableDefs()[table];
        if (field.isEmpty())
            return clearName(def.Properties());
        if (!def.Fields().Contains(field))
            return QString();
        return clearName(def.Fields()[field].Properties());
    } catch (const runtime::RuntimeError&) {
        return QString();
    }
}

QString orName(const QString& clear, const QString& name) { return clear.isEmpty() ? name : clear; }

// The display text counts only when the group is created; later headings of the same table keep
// the first one's. The reference points into the list, so use it before the next append.
DataGroup& groupNamed(QList<DataGroup>& groups, const QString& name, const QString& display)
{
    for (DataGroup& g : groups)
        if (key(g.name) == key(name))
            return g;
    groups << DataGroup{name, display, {}};
    return groups.last();
}

QString headingFormat(const Heading& h)
{
    if (!h.format.isEmpty())
        return h.format;
    if (h.type == QLatin1Char('N'))
        return QStringLiteral("N");
    if (h.type == QLatin1Char('D'))
        return QStringLiteral("D");
    return QStringLiteral("A");
}

} // namespace

QString defaultFormat(int fieldType)
{
    switch (fieldType) {
    case dao::dbText:
    case dao::dbMemo:
        return QStringLiteral("A");
    case dao::dbDate:
        return QStringLiteral("D");
    default:
        return QStringLiteral("N");
    }
}

QList<DataGroup> dataGroups(const ScriptAnalysis& analysis, const QList<Heading>& headings, dao::Database* company)
{
    QList<DataGroup> lists;
    QList<DataEntry> computed;
    for (const ScriptObject& o : analysis.objects) {
        DataGroup g{o.name, orName(storedClearName(company, o.table), o.table.isEmpty() ? o.name : o.table), {}};
        for (const ObjectField& f : o.fields) {
            const QString format = defaultFormat(f.type);
            DataEntry e{207, f.name, f.name, o.name, 0, format, format.at(0)};
            // A field without a source table counts as computed: it goes to the shared group
            // instead of its list's, but keeps the list's name in `object`.
            if (f.sourceTable.isEmpty())
                computed << e;
            else
                g.entries << DataEntry{207, f.name, orName(storedClearName(company, f.sourceTable, f.sourceField), f.name),
                                       o.name, 0, format, format.at(0)};
        }
        lists << g;
    }
    // Headings join the list on their table; the others make their own groups.
    QList<DataGroup> tables;
    QList<DataEntry> general;
    for (const Heading& h : headings) {
        const QChar type = QStringLiteral("NDI").contains(h.type.toUpper()) ? h.type.toUpper() : QLatin1Char('A');
        const DataEntry e{205, h.name, h.name, QString(), h.number, headingFormat(h), type};
        // "CLIENT;Clients" gives the table "CLIENT" here and the label "Clients" below.
        const QString table = h.table.section(QLatin1Char(';'), 0, 0).trimmed();
        if (table.isEmpty()) {
            general << e;
            continue;
        }
        // The first list on the table takes the heading, even when several lists read that table.
        const auto list = std::find_if(lists.begin(), lists.end(), [&](const DataGroup& g) {
            const ScriptObject* o = findObject(analysis, g.name);
            return o && key(o->table) == key(table);
        });
        if (list != lists.end()) {
            list->entries << e;
            continue;
        }
        const QString label = h.table.section(QLatin1Char(';'), 1).trimmed();
        groupNamed(tables, table, label.isEmpty() ? orName(storedClearName(company, table), table) : label).entries << e;
    }
    for (const QString& v : analysis.variables)
        general << DataEntry{206, v, QLatin1Char('[') + v + QLatin1Char(']'), QString(), 0, QStringLiteral("A")};

    // Copied only now, since the headings loop above still adds entries to the lists.
    QList<DataGroup> out = lists;
    if (!computed.isEmpty())
        out << DataGroup{kComputedGroup, kComputedGroup, computed};
    out << tables;
    if (!general.isEmpty())
        out << DataGroup{kGeneralGroup, kGeneralGroup, general};
    return out;
}

} // namespace printing::designer
