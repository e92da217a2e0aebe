/*
 * Reads the three general options, names the accounting table and the print destinations, and
 * builds the salutation list on demand. InitialiseMenuGeneral has to run before ListeCivilites:
 * until then the civilite flag is false and the list stays "@". The last list built is kept in a
 * static, which currentSalutationList returns without going to the database.
 */
#include "company/settings/GeneralOptions.h"

#include "core/settings/Parametres.h"
#include "core/startup/StartState.h"
#include "core/tables/Tables.h"
#include "platform/dao/Types.h"
#include "company/services/CompanyServices.h"
#include "company/settings/EtatEdition.h"

namespace {

const QString kGeneralSection = QStringLiteral("Général");

GeneralOptions& options()
{
    static GeneralOptions o;
    return o;
}

QString& salutationList()
{
    static QString c = QStringLiteral("@");
    return c;
}

} // namespace

const GeneralOptions& generalOptions()
{
    return options();
}

void InitialiseMenuGeneral()
{
    LinkTables& liens = linkTables();
    liens.accounting = QStringLiteral("DefSteCompta");
    startup::printEngine().destinations = QStringLiteral("&Ecran;&Imprimante Soignée;Imprimante &Rapide;Archi&ves;#F");
    setFinancialLinkTables();

    options().postcodes = company::readGeneralOption(QStringLiteral("Codes postaux"));
    options().civilite = company::readGeneralOption(QStringLiteral("Civilité"));
    options().barcodes = company::readGeneralOption(QStringLiteral("Edition Codes barres"));
    // Printing has its own copy of this flag, so it is set again whenever the options are read.
    printFlags().barcodes = options().barcodes;
}

QString ListeCivilites()
{
    QString& liste = salutationList();
    // The reset comes before the early returns, so none of them leaves the titles of an earlier
    // call.
    liste = QStringLiteral("@");
    if (!options().civilite)
        return liste;
    const auto db = companyDatabase();
    if (!db)
        return liste;
    auto rs = OuvreTable(db.get(), {QStringLiteral("Civilite"), dao::dbOpenTable});
    rs->SetIndex(QStringLiteral("Libelle"));
    if (LitPremier(rs.get()) == 0) {
        // Titles "M." and "Mme" give "@M.@Mme@".
        for (; !rs->Eof(); rs->MoveNext())
            liste += LitValeurChamp(rs.get(), QStringLiteral("Libelle")).toString() + QLatin1Char('@');
    }
    FermeRecordset(rs);
    return liste;
}

QString currentSalutationList()
{
    return salutationList();
}

namespace company {

bool readGeneralOption(const QString& cle)
{
    const QString valeur = LitParametre(kGeneralSection, cle).toUpper();
    if (valeur.isEmpty()) {
        EcritParametre(kGeneralSection, cle, QStringLiteral("NON"));
        return false;
    }
    // The upper-casing makes "non" count as off too, while "0" counts as on.
    return valeur != QLatin1String("NON");
}

} // namespace company
