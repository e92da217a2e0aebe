/*
 * Names the link tables and print destinations, calls the fax initialisation, then reads three
 * yes/no options into a static record. ListeCivilites depends on that record, so it gives "@"
 * until InitialiseMenuGeneral has run with the option on. Each call rebuilds the list from the
 * open company's table, and listeCivilitesCourante hands back the last result without a read.
 */
#include "company/settings/OptionsGenerales.h"

#include "core/settings/Parametres.h"
#include "core/startup/StartState.h"
#include "core/tables/Tables.h"
#include "platform/dao/Types.h"
#include "company/services/CompanyServices.h"
#include "company/settings/EtatEdition.h"

namespace {

const QString kSection = QStringLiteral("Général");

OptionsGenerales& options()
{
    static OptionsGenerales o;
    return o;
}

QString& civilites()
{
    static QString c = QStringLiteral("@");
    return c;
}

} // namespace

const OptionsGenerales& optionsGenerales()
{
    return options();
}

void InitialiseMenuGeneral()
{
    TablesLiens& liens = tablesLiens();
    liens.compta = QStringLiteral("DefSteCompta");
    startup::printEngine().destinations = QStringLiteral("&Ecran;&Imprimante Soignée;Imprimante &Rapide;Archi&ves;#F");
    liens.financier = QStringLiteral("DefSteFinancier");
    liens.echeancier = QStringLiteral("FinancEcheancier");
    liens.modeReg = QStringLiteral("FinancModeReg");
    liens.modeRegLignes = QStringLiteral("FinancModeRegLig");
    companyServices().initialiseFax();

    options().codesPostaux = company::litOptionGenerale(QStringLiteral("Codes postaux"));
    options().civilite = company::litOptionGenerale(QStringLiteral("Civilité"));
    options().codesBarres = company::litOptionGenerale(QStringLiteral("Edition Codes barres"));
    // The print state keeps a second copy of the flag, which would go stale if only the option
    // were set.
    etatEdition().codesBarres = options().codesBarres;
}

QString ListeCivilites()
{
    QString& liste = civilites();
    // Starting again from "@" keeps the titles of a company opened earlier out of the list when a
    // return below is taken.
    liste = QStringLiteral("@");
    if (!options().civilite)
        return liste;
    const auto db = companyDatabase();
    if (!db)
        return liste;
    auto rs = OuvreTable(db.get(), {QStringLiteral("Civilite"), dao::dbOpenTable});
    // The index makes the walk follow the labels, so the titles come out in label order.
    rs->SetIndex(QStringLiteral("Libelle"));
    if (LitPremier(rs.get()) == 0) {
        for (; !rs->Eof(); rs->MoveNext())
            liste += LitValeurChamp(rs.get(), QStringLiteral("Libelle")).toString() + QLatin1Char('@');
    }
    FermeRecordset(rs);
    return liste;
}

QString listeCivilitesCourante()
{
    return civilites();
}

namespace company {

bool litOptionGenerale(const QString& cle)
{
    const QString valeur = LitParametre(kSection, cle).toUpper();
    if (valeur.isEmpty()) {
        // Writing "NON" back makes the key present in the settings, and the next read gives the
        // same answer as this one.
        EcritParametre(kSection, cle, QStringLiteral("NON"));
        return false;
    }
    // Anything but "NON" in either case is on, so "Oui" and "1" both give true.
    return valeur != QLatin1String("NON");
}

} // namespace company
