/*
 * Compares a company database with a reference one and adds or adjusts what differs. The reference
 * drives the passes, so tables and relations known to the company alone are not visited. Both
 * updateStructure overloads end in one Update object, whose run takes fields first, then empty
 * values, indexes and relations. The table pass queues in checks_ the fields that became required,
 * and the filling pass turns them into UPDATE statements. A refused rebuild only lowers complete_
 * and the work goes on; other engine errors, an index's duplicate keys apart, reach the caller.
 */
#include "utilities/reorganisation/StructureUpdate.h"

#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "utilities/reorganisation/ReferenceCopy.h"
#include "utilities/reorganisation/TableRebuild.h"

#include <QFileInfo>

namespace reorg {

namespace {

// A field made required while its rows may still hold Nulls. The name, type and default are kept
// here because the UPDATE runs only after the whole table pass.
struct EmptyCheck {
    QString table;
    QString field;
    int type;
    QString defaultValue;
};

bool textual(int type) { return type == dao::dbText || type == dao::dbMemo; }

// The updatable bit is masked out, so that it alone cannot make two fields differ and force a
// rebuild.
int comparableAttributes(const dao::Field& f) { return f.Attributes() & ~dao::dbUpdatableField; }

// A text field of size 20 against 30 in the reference differs and calls for a rebuild. Default,
// Required and AllowZeroLength are left out because setSettings changes them in place.
bool layoutDiffers(const dao::Field& own, const dao::Field& ref)
{
    return own.Type() != ref.Type() || own.Size() != ref.Size() || comparableAttributes(own) != comparableAttributes(ref);
}

// Serves a single run: checks_ and complete_ are never reset. Both databases are held by reference
// and must outlive it.
class Update {
public:
    Update(dao::Database& base, dao::Database& reference, const StructureOptions& options)
        : base_(base), reference_(reference), options_(options)
    {
    }

    bool run()
    {
        // Values are filled before the indexes are built, so that an index is checked against the
        // final values. Relations come last because they name tables and fields that the earlier
        // passes may have added.
        const dao::TableDefs tables = reference_.TableDefs();
        for (int i = 0; i < tables.Count(); ++i)
            updateTable(tables[i]);
        fillEmptyValues();
        for (int i = 0; i < tables.Count(); ++i)
            updateIndexes(tables[i]);
        AfficheEtat(QStringLiteral("Vérification des relations entre les tables ..."));
        addRelations();
        AfficheEtat(QStringLiteral("Contrôle des fichiers réorganisés en cours (le traitement peut durer plusieurs minutes) ..."));
        return complete_;
    }

private:
    void updateTable(const dao::TableDef& ref)
    {
        const QString name = ref.Name();
        if (!base_.TableDefs().Contains(name)) {
            createTableLike(base_, ref, name);
            return;
        }
        if (options_.thorough && needsRebuild(base_.TableDefs()[name], ref)) {
            if (!rebuildTable(base_, ref, name))
                complete_ = false;
        } else {
            addAndSetFields(base_.TableDefs()[name], ref);
        }
        // Fetched again by name, since a rebuild puts another table under it. After a refused
        // rebuild this is still the old table, and its properties are copied all the same.
        dao::TableDef own = base_.TableDefs()[name];
        copyProperties(ref.Properties(), own);
        const dao::Fields fields = ref.Fields();
        for (int i = 0; i < fields.Count(); ++i)
            if (own.Fields().Contains(fields[i].Name())) {
                dao::Field field = own.Fields()[fields[i].Name()];
                copyProperties(fields[i].Properties(), field);
            }
    }

    // Looks only at fields both tables have. A missing field is no reason to rebuild, since
    // addField can put it in place.
    bool needsRebuild(const dao::TableDef& own, const dao::TableDef& ref) const
    {
        const dao::Fields fields = ref.Fields();
        for (int i = 0; i < fields.Count(); ++i)
            if (own.Fields().Contains(fields[i].Name()) && layoutDiffers(own.Fields()[fields[i].Name()], fields[i]))
                return true;
        return false;
    }

    void addAndSetFields(dao::TableDef own, const dao::TableDef& ref)
    {
        const dao::Fields fields = ref.Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            const dao::Field model = fields[i];
            if (!own.Fields().Contains(model.Name()))
                addField(own, model, i);
            else if (options_.thorough)
                setSettings(own.Name(), own.Fields()[model.Name()], model);
        }
    }

    // The new field takes the reference's place; those at or after it move one on.
    void addField(dao::TableDef& own, const dao::Field& model, int position)
    {
        // With ordinals 0, 1, 2, 3 and position 2, the old fields become 0, 1, 3, 4 and the new
        // one takes 2. The shift comes before Append, so the new field is not moved itself.
        dao::Fields fields = own.Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            dao::Field f = fields[i];
            if (f.OrdinalPosition() >= position)
                f.SetOrdinalPosition(f.OrdinalPosition() + 1);
        }
        dao::Field field = fieldLike(own, model);
        field.SetOrdinalPosition(position);
        fields.Append(field);
        // Rows already in the table hold Null in a field just added, so a required one is queued
        // for filling.
        if (model.Required())
            checks_.append({own.Name(), model.Name(), model.Type(), model.DefaultValue()});
        fields.Refresh();
    }

    void setSettings(const QString& table, dao::Field own, const dao::Field& model)
    {
        if (own.DefaultValue() != model.DefaultValue())
            own.SetDefaultValue(model.DefaultValue());
        // Only the change from optional to required queues a check; a field that becomes optional
        // has nothing to fill.
        if (own.Required() != model.Required()) {
            own.SetRequired(model.Required());
            if (model.Required())
                checks_.append({table, model.Name(), model.Type(), model.DefaultValue()});
        }
        if (textual(model.Type()) && own.AllowZeroLength() != model.AllowZeroLength())
            own.SetAllowZeroLength(model.AllowZeroLength());
    }

    void fillEmptyValues()
    {
        if (checks_.isEmpty())
            return;
        AfficheEtat(QStringLiteral("Vérification des enregistrements nuls (le traitement peut durer plusieurs minutes) ..."));
        for (const EmptyCheck& c : checks_) {
            const QString sql = emptyValueUpdate(c.table, c.field, c.type, c.defaultValue);
            // An empty statement means the type has no value to put in, and the Nulls stay.
            if (!sql.isEmpty())
                base_.Execute(sql);
        }
    }

    void updateIndexes(const dao::TableDef& ref)
    {
        dao::TableDef own = base_.TableDefs()[ref.Name()];
        const dao::Indexes indexes = ref.Indexes();
        for (int i = 0; i < indexes.Count(); ++i) {
            const dao::Index model = indexes[i];
            if (own.Indexes().Contains(model.Name())) {
                // Outside thorough mode an index of the same name is enough. In thorough mode a
                // different definition is deleted first, because the name must be free for the
                // Append below.
                if (!options_.thorough || sameIndex(own.Indexes()[model.Name()], model))
                    continue;
                own.Indexes().Delete(model.Name());
            }
            try {
                own.Indexes().Append(indexLike(own, model));
            } catch (const runtime::RuntimeError& e) {
                // Duplicates in the rows refuse this index alone, and the loop goes on to the
                // next; any other error ends the update.
                if (e.number() != dao::err::DuplicateKey)
                    throw;
                tellDuplicateIndex(ref.Name(), model.Name());
            }
        }
    }

    void addRelations()
    {
        const dao::Relations relations = reference_.Relations();
        dao::Relations own = base_.Relations();
        for (int i = 0; i < relations.Count(); ++i) {
            const dao::Relation model = relations[i];
            // Relations are matched by name only: one that exists is kept as it is, even in
            // thorough mode.
            if (own.Contains(model.Name()))
                continue;
            dao::Relation relation =
                base_.CreateRelation(model.Name(), model.Table(), model.ForeignTable(), model.Attributes());
            const dao::Fields fields = model.Fields();
            for (int f = 0; f < fields.Count(); ++f) {
                dao::Field field = relation.CreateField(fields[f].Name());
                field.SetForeignName(fields[f].ForeignName());
                relation.Fields().Append(field);
            }
            own.Append(relation);
        }
    }

    dao::Database& base_;
    dao::Database& reference_;
    StructureOptions options_;
    QList<EmptyCheck> checks_;
    bool complete_ = true;
};

} // namespace

bool updateStructure(dao::Database& base, dao::Database& reference, const StructureOptions& options)
{
    return Update(base, reference, options).run();
}

bool updateStructure(dao::Database& base, const QString& referencePath, const StructureOptions& options)
{
    if (!QFileInfo::exists(referencePath)) {
        AfficheMessage(QStringLiteral("!#Base de données du logiciel inexistante !"), QStringLiteral("Erreur"));
        return false;
    }
    // Opened shared and read-only, as the update only reads the reference.
    auto reference = dao::OpenDatabase(referencePath, false, true);
    const bool done = updateStructure(base, *reference, options);
    reference->Close();
    return done;
}

QString emptyValueUpdate(const QString& table, const QString& field, int type, const QString& defaultValue)
{
    // For a text, "Oui" in double quotes becomes 'Oui', a bare Oui becomes 'Oui' as well, and an
    // empty default becomes ''. A number without default gives 0.
    QString value = defaultValue.trimmed();
    if (textual(type)) {
        value.replace(QLatin1Char('"'), QLatin1Char('\''));
        if (!value.startsWith(QLatin1Char('\'')))
            value.prepend(QLatin1Char('\''));
        // A lone quote both starts and ends the text, so the size is tested too; without that an
        // empty default would stay one unclosed quote.
        if (value.size() == 1 || !value.endsWith(QLatin1Char('\'')))
            value.append(QLatin1Char('\''));
    } else if (value.isEmpty()) {
        // The engine's own empty value of a number; a date has none.
        if (type == dao::dbDate || type == dao::dbLongBinary)
            return {};
        value = QStringLiteral("0");
    }
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET [") + field + QStringLiteral("] = ") + value
           + QStringLiteral(" WHERE ISNULL([") + field + QStringLiteral("])");
}

} // namespace reorg
