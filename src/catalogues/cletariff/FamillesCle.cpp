/*
 * Creates the missing first-level article families, one per manufacturer taken from the CD, and
 * holds the list test that importeArticles also applies to each product. Existing families are
 * looked up by their formatted code and left untouched.
 */
#include "catalogues/cletariff/FamillesCle.h"

#include "catalogues/cletariff/TarifCle.h"
#include "platform/access/AccessReader.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

namespace cletariff {

// Separators on both sides keep "1" from matching inside ";12;7;", while "12" is found as ";12;".
bool takesManufacturer(const QString& liste, const QString& identifiant)
{
    return liste.isEmpty() || liste.contains(QLatin1Char(';') + identifiant + QLatin1Char(';'));
}

int convertitFamilles(accessdb::Reader& cd, dao::Database& societe, const QString& liste,
                      const std::function<bool(int fait)>& avance)
{
    dao::Transaction transaction(societe);
    auto familles = societe.OpenRecordset(QStringLiteral("FamilleArticle"), dao::dbOpenTable);
    familles->SetIndex(QStringLiteral("PrimaryKey"));
    int creees = 0;
    int fait = 0;
    bool arrete = false;
    cd.forEachRow(QStringLiteral("CONSTRUCTEURS"), [&](const QVariantMap& row) {
        const QString identifiant = row.value(QStringLiteral("ID_CONSTRUCTEUR")).toString().trimmed();
        if (!identifiant.isEmpty() && takesManufacturer(liste, identifiant)) {
            const QString code = FormateCodeConstructeur(identifiant);
            familles->Seek(QStringLiteral("="), {code});
            if (!code.isEmpty() && familles->NoMatch()) {
                familles->AddNew();
                (*familles)["Code"] = code;
                (*familles)["Libelle"] = row.value(QStringLiteral("CONSTRUCTEUR")).toString().trimmed().left(50);
                (*familles)["Niveau"] = 1;
                familles->Update();
                ++creees;
            }
        }
        // Counts each row read, whether or not it made a family, so progress follows the CD;
        // without a callback nothing stops the run.
        arrete = avance && !avance(++fait);
        return !arrete;
    });
    // What was made before a stop stays, as the families are independent.
    familles.reset();
    transaction.Commit();
    // A stop hides the number created, though those families are committed.
    return arrete ? -1 : creees;
}

} // namespace cletariff
