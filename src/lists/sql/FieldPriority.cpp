/*
 * Reads and writes `Priorite`, a property added to a database field that holds three yes/no
 * choices as a mask from 0 to 7. Reading gives one bit and answers false on a runtime error.
 * Writing replaces the whole mask, and shows a message when the database refuses.
 */
#include "lists/sql/FieldPriority.h"

#include "core/messages/AfficheMessage.h"
#include "platform/dao/Database.h"
#include "platform/dao/Property.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace lists {

namespace {

// The engine's error number for appending an object whose name the collection already holds.
constexpr int kPropertyExists = 3367;

dao::Field fieldOf(dao::Database* db, const QString& table, const QString& champ)
{
    const dao::TableDefs tables = db->TableDefs();
    return tables[table].Fields()[champ];
}

} // namespace

bool LitProprieteChamp(dao::Database* db, const QString& table, const QString& champ, int bit)
{
    if (!db || bit < 0 || bit > 2)
        return false;
    try {
        const int mask = fieldOf(db, table, champ).Properties()[QStringLiteral("Priorite")].Value().toInt();
        // With mask 5, bits 0 and 2 answer true and bit 1 answers false.
        return (mask >> bit) & 1;
    } catch (const runtime::RuntimeError&) {
        // A field without the property has no priority.
        return false;
    }
}

void DefinitProprieteChamp(dao::Database* db, const QString& table, const QString& champ, const QList<int>& valeurs)
{
    if (!db)
        return;
    // A list of any length but three leaves 7, all bits set. With {2, 0, -1}, 0 is found at
    // position 1 and 2 at position 0, which gives 2 + 1 = 3. A repeated value counts at its first
    // position only.
    int mask = 7;
    if (valeurs.size() == 3) {
        mask = 0;
        for (int expected = 0; expected < 3; ++expected) {
            const int at = int(valeurs.indexOf(expected));
            if (at >= 0)
                mask += 1 << at;
        }
    }
    try {
        const dao::Field field = fieldOf(db, table, champ);
        try {
            // Creation is tried first; if the property exists, its value is changed instead. Any
            // other error is thrown again to the outer handler, which reports it.
            field.Properties().Append(field.CreateProperty(QStringLiteral("Priorite"), dao::dbInteger, mask));
        } catch (const runtime::RuntimeError& e) {
            if (e.number() != kPropertyExists)
                throw;
            field.Properties()[QStringLiteral("Priorite")].SetValue(mask);
        }
    } catch (const runtime::RuntimeError& e) {
        AfficheMessage(QStringLiteral("!#") + e.description(), QStringLiteral("Affectation dynamique des priorités"));
    }
}

} // namespace lists
