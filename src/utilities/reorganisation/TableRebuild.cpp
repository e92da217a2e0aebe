/*
 * Replaces a table by a copy with the reference structure, carrying its rows across. rebuildTable
 * creates the copy under a temporary name, copyRows fills it field by field, then the old table is
 * deleted, the copy renamed and its indexes added. One transaction spans these steps and is
 * committed only at the end, so leaving earlier, by a return or an error, keeps the old table. The
 * two tell functions word the messages, and the in-place structure update shares the one about
 * indexes.
 */
#include "utilities/reorganisation/TableRebuild.h"

#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "utilities/reorganisation/ReferenceCopy.h"

#include <QVector>

namespace reorg {

namespace {

// Ends inside an open quote: the caller adds the table name and closes it.
const QString kIncorrect = QStringLiteral("i#Caractéristiques incorrectes :@@Table   : '");

// A field counts as extra only when the reference lacks it and it carries the property. The
// company's other fields unknown to the reference are not carried over, and their values go with
// the old table.
QList<dao::Field> extraFields(const dao::TableDef& own, const dao::TableDef& reference)
{
    QList<dao::Field> extras;
    const dao::Fields fields = own.Fields();
    for (int i = 0; i < fields.Count(); ++i)
        if (!reference.Fields().Contains(fields[i].Name())
            && fields[i].Properties().Contains(QStringLiteral("Supplement")))
            extras << fields[i];
    return extras;
}

struct FieldPair {
    dao::Field from;
    dao::Field to;
};

// As LitChamp reads it, except that a Null stays Null in a text field that
// refuses the empty string: written as "" it would stop the whole rebuild.
QVariant copiedValue(const FieldPair& pair)
{
    const QVariant value = pair.from.Value();
    const int type = pair.to.Type();
    if (value.isNull() && (type == dao::dbText || type == dao::dbMemo) && !pair.to.AllowZeroLength())
        return value;
    return valueOrTypeDefault(value, pair.from.Type());
}

// Every row of `name` added to `temp`, each value read as LitChamp reads it;
// false once a value or a row is refused (told).
bool copyRows(dao::Database& base, const QString& name, const QString& temp)
{
    auto from = base.OpenRecordset(name, dao::dbOpenTable);
    auto to = base.OpenRecordset(temp, dao::dbOpenTable);
    QStringList names;
    QVector<FieldPair> pairs;
    const dao::Fields target = to->Fields();
    // Pairs are matched by name once, before the loop, and serve for each row. A target field the
    // old table lacks gets no pair, so the copy never assigns it.
    for (int i = 0; i < target.Count(); ++i)
        if (from->Fields().Contains(target[i].Name())) {
            names << target[i].Name();
            pairs.append({from->Fields(target[i].Name()), target[i]});
        }
    for (; !from->Eof(); from->MoveNext()) {
        to->AddNew();
        QString field;
        try {
            for (int i = 0; i < pairs.size(); ++i) {
                // Noted before the value is read, so that the handler below can name the field
                // that failed.
                field = names[i];
                const QVariant value = copiedValue(pairs[i]);
                // Refused only at the save, which could not name the field.
                if (pairs[i].to.Type() == dao::dbText && !value.isNull()
                    && value.toString().size() > pairs[i].to.Size())
                    dao::raise(dao::err::FieldTooSmall, field);
                pairs[i].to.SetValue(value);
            }
        } catch (const runtime::RuntimeError&) {
            tellBadField(name, field);
            return false;
        }
        if (EnregistreModif(to.get(), true) != 0) {
            tellBadField(name, field);
            return false;
        }
    }
    return true;
}

// Works on a table already filled: rows with duplicates then cost only the index they refuse,
// which is told, and not the copy itself.
void addIndexes(dao::Database& base, const dao::TableDef& reference, const QString& name)
{
    dao::TableDef table = base.TableDefs()[name];
    const dao::Indexes indexes = reference.Indexes();
    for (int i = 0; i < indexes.Count(); ++i) {
        try {
            table.Indexes().Append(indexLike(table, indexes[i]));
        } catch (const runtime::RuntimeError& e) {
            if (e.number() != dao::err::DuplicateKey)
                throw;
            tellDuplicateIndex(name, indexes[i].Name());
        }
    }
}

} // namespace

void tellBadField(const QString& table, const QString& field)
{
    AfficheMessage(kIncorrect + table + QStringLiteral("'@Champ : '") + field + QStringLiteral("'"));
}

void tellDuplicateIndex(const QString& table, const QString& index)
{
    AfficheMessage(kIncorrect + table + QStringLiteral("'@Index : '") + index + QStringLiteral("'")
                       + QStringLiteral("@@Cet index déclaré primaire ou unique ne peut être créé")
                       + QStringLiteral("@correctement car des doublons sont présents dans la table."),
                   QStringLiteral("Information"));
}

bool rebuildTable(dao::Database& base, const dao::TableDef& reference, const QString& name)
{
    const QString temp = QStringLiteral("Temp_") + name;
    dao::Transaction transaction(base);
    // A table left under the temporary name would stand in the way of the new one.
    if (base.TableDefs().Contains(temp))
        base.TableDefs().Delete(temp);
    createTableLike(base, reference, temp, extraFields(base.TableDefs()[name], reference), false);
    // The recordsets are local to copyRows and released when it returns, so neither table is still
    // held open by it at the delete and rename below.
    if (!copyRows(base, name, temp))
        return false;
    // The old table must go first to free its name for the copy.
    base.TableDefs().Delete(name);
    base.TableDefs()[temp].SetName(name);
    addIndexes(base, reference, name);
    transaction.Commit();
    return true;
}

} // namespace reorg
