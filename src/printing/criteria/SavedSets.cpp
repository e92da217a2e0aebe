/*
 * Reads and writes the criteria sets as table rows, reached through one index on type and name and
 * another on type and default flag. The read and save functions open the table without creating
 * it, so ChargeEditions has to run first on a database that may lack it.
 */
#include "printing/criteria/SavedSets.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"

namespace printing::criteria {

namespace {

const QString kSets = QStringLiteral("SysEditions");
const QString kPrinters = QStringLiteral("SysEditImp");
const QString kByName = QStringLiteral("TypeNom");
const QString kByDefault = QStringLiteral("TypeDefaut");

void setField(dao::Recordset& rs, const QString& name, const QVariant& value) { rs.Fields(name).SetValue(value); }

} // namespace

void ChargeEditions(dao::Database& db)
{
    try {
        // Refreshes the list of tables so that one created through another connection is seen and
        // not created twice.
        db.TableDefs().Refresh();
        for (const QString& table : {kSets, kPrinters})
            if (!db.TableDefs().Contains(table))
                schema::createTable(db, *schema::companyDatabase().table(table));
    } catch (const runtime::RuntimeError&) {
        // The first read of the table reports what is wrong.
    }
}

QString nomJeuParDefaut(dao::Database& db, const QString& type)
{
    auto rs = openTableOnIndex(&db, kSets, kByDefault, QStringLiteral("="), {type, true});
    return rs->NoMatch() ? QString() : LitChamp(rs.get(), QStringLiteral("Nom")).toString();
}

std::optional<JeuCriteres> litJeu(dao::Database& db, const QString& type, const QString& nom)
{
    auto rs = openTableOnIndex(&db, kSets, kByName, QStringLiteral("="), {type, nom});
    if (rs->NoMatch())
        return std::nullopt;
    return JeuCriteres{LitChamp(rs.get(), QStringLiteral("Masque")).toString(),
                       LitChamp(rs.get(), QStringLiteral("Filtre")).toString(),
                       LitChamp(rs.get(), QStringLiteral("Tag")).toString()};
}

bool sauveJeu(dao::Database& db, const QString& type, const QString& nomCourant, const QString& nomDonne,
              const JeuCriteres& jeu)
{
    auto defaults = openTableOnIndex(&db, kSets, kByDefault, QStringLiteral("="), {type, true});
    // If "A" is the default, saving "A" keeps the flag and saving "B" writes false. The comparison
    // uses the current name, so renaming "A" to "C" leaves it the default.
    const bool defaut = defaults->NoMatch() || LitChamp(defaults.get(), QStringLiteral("Nom")).toString() == nomCourant;
    // Releases the first recordset before the same table is opened again for writing.
    defaults.reset();

    // The row is sought under its current name and receives the given one below, so a rename
    // changes the row in place instead of adding a second.
    auto rs = openTableOnIndex(&db, kSets, kByName, QStringLiteral("="), {type, nomCourant});
    if (rs->NoMatch()) {
        rs->AddNew();
        // The type is set only on a new row; an existing one was found by it.
        setField(*rs, QStringLiteral("Type"), type);
    } else {
        rs->Edit();
    }
    setField(*rs, QStringLiteral("Defaut"), defaut);
    setField(*rs, QStringLiteral("Nom"), nomDonne);
    setField(*rs, QStringLiteral("Masque"), jeu.masque);
    setField(*rs, QStringLiteral("Filtre"), jeu.filtre);
    setField(*rs, QStringLiteral("Tag"), jeu.tag);
    // EnregistreModif returns 0 on success.
    return EnregistreModif(rs.get()) == 0;
}

} // namespace printing::criteria
