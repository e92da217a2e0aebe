/*
 * Rebuilds tables, fields and indexes after a model through the DAO schema objects. The definition
 * is assembled in memory by fieldLike and indexLike, appended to the database in one go, and only
 * then given its user properties. fieldLike and indexLike return objects not yet attached to
 * anything, so the caller has to append them. sameIndex lets a caller compare an existing index
 * with its model.
 */
#include "utilities/reorganisation/ReferenceCopy.h"

#include "platform/dao/Types.h"

namespace reorg {

namespace {

// One body for tables and fields, which both offer Properties and CreateProperty. Properties found
// only on the target are left there.
template <class Owner>
void copyPropertiesTo(const dao::Properties& from, Owner& to)
{
    dao::Properties target = to.Properties();
    for (int i = 0; i < from.Count(); ++i) {
        const dao::Property p = from[i];
        if (!target.Contains(p.Name())) {
            target.Append(to.CreateProperty(p.Name(), p.Type(), p.Value()));
            continue;
        }
        dao::Property own = target[p.Name()];
        // An equal value is not written again, so a repeated copy makes no needless change to the
        // schema.
        if (own.Value() != p.Value())
            own.SetValue(p.Value());
    }
}

} // namespace

dao::Field fieldLike(const dao::TableDef& def, const dao::Field& model)
{
    dao::Field field = def.CreateField(model.Name(), model.Type(), model.Size());
    // The mask clears the dbUpdatableField bit alone and lets the model's other attributes
    // through.
    field.SetAttributes(model.Attributes() & ~dao::dbUpdatableField);
    field.SetRequired(model.Required());
    // The empty-string setting applies to text and memo fields only, so other types are not given
    // it.
    if (model.Type() == dao::dbText || model.Type() == dao::dbMemo)
        field.SetAllowZeroLength(model.AllowZeroLength());
    if (!model.DefaultValue().isEmpty())
        field.SetDefaultValue(model.DefaultValue());
    return field;
}

dao::Index indexLike(const dao::TableDef& def, const dao::Index& model)
{
    dao::Index index = def.CreateIndex(model.Name());
    index.SetPrimary(model.Primary());
    index.SetUnique(model.Unique());
    index.SetRequired(model.Required());
    index.SetIgnoreNulls(model.IgnoreNulls());
    const dao::Fields fields = model.Fields();
    // Key order follows the model's field order. Of each field's attributes only the descending
    // bit is kept, the one that matters in an index.
    for (int i = 0; i < fields.Count(); ++i)
        index.Fields().Append(index.CreateField(fields[i].Name(), fields[i].Attributes() & dao::dbDescending));
    return index;
}

// The indexes' own names are not compared. Field order counts: (A, B) differs from (B, A), while
// "CODE" and "code" match.
bool sameIndex(const dao::Index& a, const dao::Index& b)
{
    if (a.Primary() != b.Primary() || a.Unique() != b.Unique())
        return false;
    const dao::Fields fa = a.Fields();
    const dao::Fields fb = b.Fields();
    if (fa.Count() != fb.Count())
        return false;
    for (int i = 0; i < fa.Count(); ++i)
        if (fa[i].Name().compare(fb[i].Name(), Qt::CaseInsensitive) != 0
            || (fa[i].Attributes() & dao::dbDescending) != (fb[i].Attributes() & dao::dbDescending))
            return false;
    return true;
}

void copyProperties(const dao::Properties& from, dao::TableDef& to) { copyPropertiesTo(from, to); }
void copyProperties(const dao::Properties& from, dao::Field& to) { copyPropertiesTo(from, to); }

void createTableLike(dao::Database& base, const dao::TableDef& model, const QString& name,
                     const QList<dao::Field>& extraFields, bool withIndexes)
{
    dao::TableDef def = base.CreateTableDef(name);
    const dao::Fields fields = model.Fields();
    for (int i = 0; i < fields.Count(); ++i)
        def.Fields().Append(fieldLike(def, fields[i]));
    for (const dao::Field& extra : extraFields)
        def.Fields().Append(fieldLike(def, extra));
    if (withIndexes) {
        const dao::Indexes indexes = model.Indexes();
        for (int i = 0; i < indexes.Count(); ++i)
            def.Indexes().Append(indexLike(def, indexes[i]));
    }
    // Fields and indexes must all be in the definition by now, because this call creates the
    // table.
    base.TableDefs().Append(def);

    // User properties go on the stored objects, as the engine wants.
    dao::TableDef stored = base.TableDefs()[name];
    copyProperties(model.Properties(), stored);
    // Fields are looked up by name in the stored table, so the copy does not depend on their
    // positions there.
    for (int i = 0; i < fields.Count(); ++i) {
        dao::Field field = stored.Fields()[fields[i].Name()];
        copyProperties(fields[i].Properties(), field);
    }
    for (const dao::Field& extra : extraFields) {
        dao::Field field = stored.Fields()[extra.Name()];
        copyProperties(extra.Properties(), field);
    }
}

} // namespace reorg
