/*
 * Rebuilds the company's working tables of agencies, manufacturers and discount codes from the
 * tariff CD, and marks or unmarks the usual manufacturers. What the user entered lives in
 * RemiseCle, which the CD reading only consults. A manufacturer counts as usual as soon as
 * RemiseCle holds one row for it, so adding or removing one changes that table and the Visu flag
 * together, in one transaction.
 */
#include "catalogues/cletariff/ConstructeursCle.h"

#include "core/format/SqlText.h"
#include "platform/access/AccessReader.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

#include <QHash>
#include <QMap>
#include <QSet>

namespace cletariff {

namespace {

QString valeurCd(const QVariantMap& row, const char* name) { return row.value(QString::fromLatin1(name)).toString().trimmed(); }

struct SaisieCle {
    double r1 = 0;
    double r2 = 0;
};

// Keys are CodeFam|CodeRem: manufacturer 12 with code A5 is under "12|A5", and its global row,
// whose CodeRem is empty, under "12|".
QHash<QString, SaisieCle> saisiesRemiseCle(dao::Database& db)
{
    QHash<QString, SaisieCle> out;
    for (auto rs = db.OpenRecordset(QStringLiteral("SELECT CodeFam, CodeRem, Remise1, Remise2 FROM RemiseCle"),
                                    dao::dbOpenSnapshot);
         !rs->Eof(); rs->MoveNext())
        out.insert(rs->Fields(0).Value().toString() + QLatin1Char('|') + rs->Fields(1).Value().toString(),
                   {rs->Fields(2).Value().toDouble(), rs->Fields(3).Value().toDouble()});
    return out;
}

} // namespace

void litAgences(accessdb::Reader& cd, dao::Database& societe, int idSociete)
{
    dao::Transaction transaction(societe);
    societe.Execute(QStringLiteral("DELETE FROM ImportCleAgc"));
    auto agc = societe.OpenRecordset(QStringLiteral("ImportCleAgc"), dao::dbOpenTable);
    const struct {
        const char* cible;
        const char* source;
        int largeur;
    } champs[] = {{"Code", "ID_AGENCE", 8}, {"Nom", "Agence", 30}, {"Interloc", "Resp", 30}, {"Adr", "Adr1", 50},
                  {"SuiteAdr", "Adr2", 50},  {"CP", "Cp", 15},        {"Ville", "Ville", 25},   {"Tel", "Tel", 20},
                  {"Fax", "Fax", 20}};
    cd.forEachRow(QStringLiteral("AGENCES"), [&](const QVariantMap& row) {
        // Returning true only skips this row; false would end the reading.
        if (row.value(QStringLiteral("Id_Societe")).toString().trimmed().toInt() != idSociete)
            return true;
        agc->AddNew();
        for (const auto& c : champs)
            (*agc)[c.cible] = valeurCd(row, c.source).left(c.largeur);
        agc->Update();
        return true;
    });
    // The recordset is closed before the commit, so no open cursor on the table outlives the
    // transaction.
    agc.reset();
    transaction.Commit();
}

// The manufacturers are read first, because they yield the name-to-code map that the product
// families need afterwards. ImportCleRemise is rebuilt from nothing, while ImportCleFamille is
// completed row by row, so the entries already there are kept.
QString litConstructeurs(accessdb::Reader& cd, dao::Database& societe)
{
    dao::Transaction transaction(societe);
    societe.Execute(QStringLiteral("DELETE FROM ImportCleRemise"));
    const QHash<QString, SaisieCle> saisies = saisiesRemiseCle(societe);
    QSet<QString> avecRemises;
    // Any row of a manufacturer is enough, global or not: the part before the bar is its code,
    // "12|A5" giving "12".
    for (auto it = saisies.cbegin(); it != saisies.cend(); ++it)
        avecRemises.insert(it.key().section(QLatin1Char('|'), 0, 0));

    // By name, as the CD's index gives them.
    QMap<QString, QString> parNom;
    cd.forEachRow(QStringLiteral("CONSTRUCTEURS"), [&](const QVariantMap& row) {
        parNom.insert(valeurCd(row, "CONSTRUCTEUR"), valeurCd(row, "ID_CONSTRUCTEUR"));
        return true;
    });
    QString habituels;
    auto fam = societe.OpenRecordset(QStringLiteral("ImportCleFamille"), dao::dbOpenTable);
    fam->SetIndex(QStringLiteral("CodeFam"));
    for (auto it = parNom.cbegin(); it != parNom.cend(); ++it) {
        const QString& code = it.value();
        fam->Seek(QStringLiteral("="), {code});
        if (fam->NoMatch()) {
            fam->AddNew();
            (*fam)["CodeFam"] = code;
            (*fam)["NomFam"] = it.key();
            // Not null: the list of manufacturers to add asks for Visu = False.
            (*fam)["Visu"] = false;
            (*fam)["Remise"] = 0;
        } else {
            fam->Edit();
        }
        if (avecRemises.contains(code)) {
            // Codes 12 then 7 give ";12;7", and the closing separator added after the loop makes
            // ";12;7;", the form takesManufacturer searches.
            habituels += QLatin1Char(';') + code;
            (*fam)["Visu"] = true;
            if (saisies.contains(code + QLatin1Char('|')))
                (*fam)["Remise"] = saisies.value(code + QLatin1Char('|')).r1;
        }
        fam->Update();
    }
    fam.reset();
    if (!habituels.isEmpty())
        habituels += QLatin1Char(';');

    auto rem = societe.OpenRecordset(QStringLiteral("ImportCleRemise"), dao::dbOpenTable);
    const auto ajoute = [&](const QString& code, const QString& nom, const QString& codeRem) {
        rem->AddNew();
        (*rem)["CodeFam"] = code;
        (*rem)["NomFam"] = nom;
        (*rem)["CodeRem"] = codeRem;
        // A code the user never entered has no key here and gets the default 0 and 0.
        const SaisieCle s = saisies.value(code + QLatin1Char('|') + codeRem);
        (*rem)["Remise1"] = s.r1;
        (*rem)["Remise2"] = s.r2;
        rem->Update();
    };
    cd.forEachRow(QStringLiteral("Remises"), [&](const QVariantMap& row) {
        ajoute(valeurCd(row, "ID_CONSTRUCTEUR"), valeurCd(row, "CONSTRUCTEUR"), valeurCd(row, "CODE_REMISE"));
        return true;
    });
    cd.forEachRow(QStringLiteral("Familles"), [&](const QVariantMap& row) {
        const QString nom = valeurCd(row, "CONSTRUCTEUR");
        // This table is matched by manufacturer name, so the code comes from the map; a name not
        // read above is skipped, having no code to be filed under.
        if (parNom.contains(nom))
            ajoute(parNom.value(nom), nom, valeurCd(row, "CODE_FAMILLE"));
        return true;
    });
    rem.reset();
    transaction.Commit();
    return habituels;
}

// The empty CodeRem stands for the manufacturer's global row. An existing one keeps its rates, and
// the row is what makes litConstructeurs find the manufacturer usual at the next opening.
void ajouteHabituel(dao::Database& societe, const QString& codeFam)
{
    dao::Transaction transaction(societe);
    auto rs = societe.OpenRecordset(QStringLiteral("RemiseCle"), dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("FamRem"));
    rs->Seek(QStringLiteral("="), {codeFam, QString()});
    if (rs->NoMatch()) {
        rs->AddNew();
        (*rs)["CodeFam"] = codeFam;
        (*rs)["CodeRem"] = QString();
        (*rs)["Remise1"] = 0;
        (*rs)["Remise2"] = 0;
        rs->Update();
    }
    rs.reset();
    societe.Execute(QStringLiteral("UPDATE ImportCleFamille SET Visu = True WHERE CodeFam = ") + sqlText(codeFam, QLatin1Char('\'')));
    transaction.Commit();
}

bool enleveHabituel(dao::Database& societe, const QString& codeFam,
                    const std::function<bool(const QString& question)>& confirme)
{
    QString nom;
    if (auto rs = societe.OpenRecordset(QStringLiteral("SELECT NomFam FROM ImportCleFamille WHERE CodeFam = ")
                                            + sqlText(codeFam, QLatin1Char('\'')),
                                        dao::dbOpenSnapshot);
        !rs->Eof())
        nom = rs->Fields(0).Value().toString();
    const QString question = QStringLiteral("?#Désirez-vous supprimer les remises@associées à ce constructeur ?@@") + codeFam
                             + QStringLiteral(" - ") + nom.left(30);
    // Asked before the transaction begins, so that none stays open while the user decides.
    if (!confirme(question))
        return false;
    dao::Transaction transaction(societe);
    // All its rows go, global and per code: one left over would make litConstructeurs mark it
    // usual again.
    societe.Execute(QStringLiteral("DELETE FROM RemiseCle WHERE CodeFam = ") + sqlText(codeFam, QLatin1Char('\'')));
    societe.Execute(QStringLiteral("UPDATE ImportCleFamille SET Visu = False, Remise = 0 WHERE CodeFam = ")
                    + sqlText(codeFam, QLatin1Char('\'')));
    transaction.Commit();
    return true;
}

} // namespace cletariff
