/*
 * Looks up "Table.Field" references in the table definitions and gives either a field's type and
 * size or its display caption. Both routes split the reference and strip its brackets first, and
 * both turn a runtime error during the lookup into false or an empty text. FieldCaptions keeps the
 * definitions it has read, so a run of captions should go through one object; LibelleChamp builds
 * a new one at each call.
 */
#include "lists/sql/FieldInfo.h"

#include "lists/sql/QueryText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace lists {

namespace {

bool split(const QString& reference, QString& table, QString& field)
{
    const int dot = referenceDotIndex(reference);
    if (dot < 0)
        return false;
    table = withoutBrackets(reference.left(dot));
    field = withoutBrackets(reference.mid(dot + 1));
    // A reference such as "Clients." has a dot but no field, and is refused like a bare name.
    return !table.isEmpty() && !field.isEmpty();
}

QString caption(const dao::Properties& properties)
{
    if (!properties.Contains(QStringLiteral("NomClair")))
        return {};
    return properties[QStringLiteral("NomClair")].Value().toString().trimmed();
}

} // namespace

bool InfoChamp(dao::Database* db, const QString& reference, FieldInfo& info)
{
    QString table;
    QString field;
    if (!db || !split(reference, table, field))
        return false;
    try {
        const dao::TableDef td = db->TableDefs()[table];
        const dao::Field f = td.Fields()[field];
        // `info` is filled step by step, so an error on the way can leave it partly written: it
        // counts only when the result is true.
        info.table = td.Name();
        info.field = f.Name();
        info.type = f.Type();
        // Size 0 for all but text fields; ConstruitFiltreSql takes it as "no length limit".
        info.size = f.Type() == dao::dbText ? f.Size() : 0;
        return true;
    } catch (const runtime::RuntimeError&) {
        // A field the engine cannot describe is unknown: false says so.
        return false;
    }
}

QString LibelleChamp(dao::Database* db, const QString& tablePrincipale, const QString& reference)
{
    return FieldCaptions(db, tablePrincipale)(reference);
}

FieldCaptions::FieldCaptions(dao::Database* db, const QString& tablePrincipale)
    : db_(db), mainTable_(withoutBrackets(tablePrincipale))
{
}

QString FieldCaptions::operator()(const QString& reference)
{
    QString table;
    QString field;
    if (!db_ || !split(reference, table, field))
        return {};
    try {
        // Lower case makes "Clients" and "CLIENTS" share one cached definition.
        const QString key = table.toLower();
        auto known = tables_.constFind(key);
        if (known == tables_.constEnd())
            known = tables_.insert(key, db_->TableDefs()[table]);
        const dao::TableDef& td = *known;
        QString text = caption(td.Fields()[field].Properties());
        // Without a field caption the table's is not used either, so the caller gets an empty text
        // and can fall back on the raw name.
        if (text.isEmpty())
            return {};
        // A table without a caption of its own would add an empty "()".
        if (td.Name().compare(mainTable_, Qt::CaseInsensitive) != 0)
            if (const QString table = caption(td.Properties()); !table.isEmpty())
                text += QStringLiteral(" (") + table + QLatin1Char(')');
        return text;
    } catch (const runtime::RuntimeError&) {
        // A field the engine cannot describe has no caption.
        return {};
    }
}

} // namespace lists
