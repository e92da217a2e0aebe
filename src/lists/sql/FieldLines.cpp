/*
 * Builds the lines of a field picker, either from a table and its related tables or from the
 * columns of a query. For tables, the main one is listed first, the relations are then read into
 * link pairs, and each related table is listed against those pairs. The pairs let a linking field
 * of a related table stand for its counterpart in the main table. For columns, the order of the
 * list is kept and computed columns are treated apart.
 */
#include "lists/sql/FieldLines.h"

#include "lists/sql/FieldInfo.h"
#include "lists/sql/FieldPriority.h"
#include "lists/sql/QueryText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace lists {

namespace {

const QString kIndent = QStringLiteral("   ");

// One field pair of a relation, both sides written by EncadreNomChamp so that they compare with a
// line's reference. `marked` says that the main table's side is a key field.
struct LinkPair {
    QString primary;
    QString foreign;
    bool marked = false;
};

QString nomClair(const dao::Properties& properties)
{
    return properties.Contains(QStringLiteral("NomClair")) ? properties[QStringLiteral("NomClair")].Value().toString().trimmed()
                                                             : QString();
}

// Appends one table's lines. `main` must be a bare name in upper case, since it is compared with
// the definition's name in upper case.
void addTable(dao::Database* db, const QString& table, const QString& main, const QList<LinkPair>& pairs,
              int priorityBit, QList<FieldLine>& lines, QString* caption)
{
    dao::TableDef td;
    try {
        td = db->TableDefs()[table];
    } catch (const runtime::RuntimeError&) {
        // A table the database lacks is skipped.
        return;
    }
    const QString tableCaption = nomClair(td.Properties());
    if (td.Name().toUpper() != main) {
        // A related table opens with a blank line and its heading, both marked as headings so that
        // neither can be chosen. The main table gets no heading; its caption leaves through the
        // pointer.
        lines << FieldLine{QString(), QString(), true} << FieldLine{tableCaption.isEmpty() ? td.Name() : tableCaption, QString(), true};
    } else if (caption) {
        *caption = tableCaption.isEmpty() ? td.Name() : tableCaption;
    }
    const dao::Fields fields = td.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const dao::Field f = fields[i];
        QString text;
        try {
            if (f.Type() == dao::dbLongBinary)
                continue;
            text = nomClair(f.Properties());
        } catch (const runtime::RuntimeError&) {
            // A property that cannot be read leaves the field out.
            continue;
        }
        // A field without a caption is not offered. The priority test comes last because it looks
        // the field up in the database again.
        if (text.isEmpty() || (priorityBit >= 0 && !LitProprieteChamp(db, td.Name(), f.Name(), priorityBit)))
            continue;
        const QString reference = EncadreNomChamp(td.Name(), f.Name());
        QString standsFor = reference;
        bool linked = false;
        bool offered = false;
        // Looks for a pair holding this field on either side. With Commandes as main table and a
        // relation from Clients.Code to Commandes.CodeClient, the line for Clients.Code gets the
        // reference of Commandes.CodeClient. The first unmarked pair wins.
        for (const LinkPair& p : pairs) {
            const bool isPrimary = p.primary.compare(reference, Qt::CaseInsensitive) == 0;
            const bool isForeign = p.foreign.compare(reference, Qt::CaseInsensitive) == 0;
            if (!isPrimary && !isForeign)
                continue;
            linked = true;
            if (!p.marked) {
                standsFor = isPrimary ? p.foreign : p.primary;
                offered = true;
                break;
            }
        }
        // Each pair that holds the field leads to a key field of the main table, so the line is
        // dropped.
        if (linked && !offered)
            continue;
        lines << FieldLine{kIndent + text, standsFor, false};
    }
}

} // namespace

QList<FieldLine> tableFieldLines(dao::Database* db, const QString& table, const QStringList& tablesSupl,
                                 const QStringList& champsId, int priorityBit, QString* caption)
{
    QList<FieldLine> lines;
    if (!db)
        return lines;
    const QString main = withoutBrackets(table).toUpper();
    QList<LinkPair> pairs;
    // `pairs` is still empty here, so the main table's fields keep their own references. Listing
    // it after the relations are read would swap its linking fields for those of the other tables.
    addTable(db, withoutBrackets(table), main, pairs, priorityBit, lines, caption);
    QStringList others;
    if (tablesSupl.isEmpty()) {
        const dao::Relations relations = db->Relations();
        for (int i = 0; i < relations.Count(); ++i) {
            const dao::Relation r = relations[i];
            const bool fromMain = r.Table().toUpper() == main;
            QString other;
            // Bit 1: one-to-one, the only way down from the main table.
            if (fromMain && (r.Attributes() & 1))
                other = r.ForeignTable();
            else if (r.ForeignTable().toUpper() == main)
                other = r.Table();
            else
                continue;
            // The relation counts from here on: either the main table is its foreign side, or the
            // link is one-to-one.
            others << other;
            const dao::Fields fields = r.Fields();
            for (int f = 0; f < fields.Count(); ++f) {
                // `champsId` holds field names without their table, so the name must be taken from
                // the main table's side of the relation.
                const QString mainSide = fromMain ? fields[f].Name() : fields[f].ForeignName();
                pairs << LinkPair{EncadreNomChamp(r.Table(), fields[f].Name()),
                                  EncadreNomChamp(r.ForeignTable(), fields[f].ForeignName()),
                                  champsId.contains(mainSide, Qt::CaseInsensitive)};
            }
        }
    } else {
        // Tables named by the caller add no pairs, so all their fields keep their own references.
        for (const QString& t : tablesSupl)
            if (!t.trimmed().isEmpty())
                others << t.trimmed();
    }
    // Runs after the relation loop, so that each table is matched against the pairs of all the
    // relations kept.
    for (const QString& other : std::as_const(others))
        addTable(db, other, main, pairs, priorityBit, lines, nullptr);
    return lines;
}

QList<FieldLine> columnFieldLines(dao::Database* db, const QString& mainTable, const QString& sql,
                                  const QList<ColumnSource>& columns, int priorityBit, bool search)
{
    QList<FieldLine> lines;
    for (int i = 0; i < columns.size(); ++i) {
        const ColumnSource& c = columns[i];
        // An empty source table settles the question without reading the query. Otherwise `i` is
        // the column's place in the query, so `columns` must follow the query's order.
        const bool computed = c.table.isEmpty() || LitColonneCalculee(sql, i);
        if (computed) {
            // A computed column has no table field behind it, hence no priority to test.
            if (!search && priorityBit < 0)
                lines << FieldLine{c.name, c.name, false};
            continue;
        }
        if (priorityBit >= 0 && !LitProprieteChamp(db, c.table, c.field, priorityBit))
            continue;
        const QString reference = EncadreNomChamp(c.table, c.field);
        QString text = LibelleChamp(db, mainTable, reference);
        // Unlike a table's fields, a column without a caption is still listed, as "Table.Field".
        if (text.isEmpty())
            text = c.table + QLatin1Char('.') + c.field;
        lines << FieldLine{text, reference, false};
    }
    return lines;
}

} // namespace lists
