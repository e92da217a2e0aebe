/*
 * Keeps the discounts a user grants for one manufacturer. lignesRemise matches the codes of
 * ImportCleRemise with the rows of RemiseCle in memory and lays them out as a grid with headings;
 * enregistreRemises takes such a grid back, and ligneSaisissable tells it which lines to pass
 * over. The global discount has two homes, the RemiseCle row whose code is empty and the Remise
 * column of ImportCleFamille, so both are written in the same transaction.
 */
#include "catalogues/cletariff/RemisesConstructeur.h"

#include "core/format/SqlText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

#include <QHash>

namespace cletariff {

const QString kTitreRemises = QStringLiteral("Familles de remise :");
const QString kTitreProduits = QStringLiteral("Familles de produit :");

namespace {

// The whole trimmed text must parse, so " 12 " is numeric and "12A" is not; an exponent form such
// as "1E5" counts as a number too.
bool numerique(const QString& code)
{
    bool ok = false;
    code.trimmed().toDouble(&ok);
    return ok;
}

std::unique_ptr<dao::Recordset> ligneRemiseCle(dao::Database& db, const QString& codeFam, const QString& code)
{
    auto rs = db.OpenRecordset(QStringLiteral("RemiseCle"), dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("FamRem"));
    // The values follow the order of the index, family then code. The caller has to test NoMatch
    // before it edits or deletes, since the recordset comes back whether or not the row exists.
    rs->Seek(QStringLiteral("="), {codeFam, code});
    return rs;
}

} // namespace

QString nomConstructeur(dao::Database& societe, const QString& codeFam)
{
    auto rs = societe.OpenRecordset(QStringLiteral("SELECT NomFam FROM ImportCleFamille WHERE CodeFam = ") + sqlText(codeFam, QLatin1Char('\'')),
                                    dao::dbOpenSnapshot);
    return rs->Eof() ? QString() : rs->Fields(0).Value().toString();
}

double remiseGlobale(dao::Database& societe, const QString& codeFam)
{
    auto rs = societe.OpenRecordset(QStringLiteral("SELECT Remise FROM ImportCleFamille WHERE CodeFam = ") + sqlText(codeFam, QLatin1Char('\'')),
                                    dao::dbOpenSnapshot);
    return rs->Eof() ? 0.0 : rs->Fields(0).Value().toDouble();
}

QList<LigneRemise> lignesRemise(dao::Database& societe, const QString& codeFam)
{
    QStringList codes;
    // Blank codes are left out because an empty code has two other meanings: the spacer line of
    // the grid and the key of the global row in RemiseCle.
    for (auto rs = societe.OpenRecordset(QStringLiteral("SELECT CodeRem FROM ImportCleRemise WHERE CodeFam = ")
                                             + sqlText(codeFam, QLatin1Char('\'')) + QStringLiteral(" ORDER BY CodeRem"),
                                         dao::dbOpenSnapshot);
         !rs->Eof(); rs->MoveNext()) {
        const QString code = rs->Fields(0).Value().toString();
        if (!code.trimmed().isEmpty())
            codes << code;
    }
    QHash<QString, LigneRemise> saisies;
    for (auto rs = societe.OpenRecordset(QStringLiteral("SELECT CodeRem, Remise1, Remise2 FROM RemiseCle WHERE CodeFam = ")
                                             + sqlText(codeFam, QLatin1Char('\'')),
                                         dao::dbOpenSnapshot);
         !rs->Eof(); rs->MoveNext())
        saisies.insert(rs->Fields(0).Value().toString(),
                       {rs->Fields(0).Value().toString(), rs->Fields(1).Value().toDouble(), rs->Fields(2).Value().toDouble()});
    QList<LigneRemise> lignes;
    // Two passes over one sorted list keep the CodeRem order inside both groups. With "10", "20",
    // "A", "B" the grid is: heading, A, B, blank line, heading, 10, 20. A group without codes gets
    // no heading.
    for (const bool passeNumerique : {false, true}) {
        bool premier = true;
        for (const QString& code : codes) {
            if (numerique(code) != passeNumerique)
                continue;
            if (premier) {
                if (passeNumerique && !lignes.isEmpty())
                    lignes.append(LigneRemise{});
                lignes.append(LigneRemise{passeNumerique ? kTitreProduits : kTitreRemises});
                premier = false;
            }
            // A code without a saved row falls back to a line at 0 and 0, so it still shows in the
            // grid.
            lignes.append(saisies.value(code, LigneRemise{code}));
            lignes.last().code = code;
        }
    }
    return lignes;
}

// A heading is known by its first word: both titles above must go on starting with "Familles", or
// enregistreRemises would store them as codes.
bool ligneSaisissable(const QString& code) { return !code.trimmed().isEmpty() && !code.startsWith(QStringLiteral("Familles")); }

void enregistreRemises(dao::Database& societe, const QString& codeFam, const QList<LigneRemise>& lignes, double globale)
{
    dao::Transaction transaction(societe);
    // Saving 5 and 0 adds the row or edits the one found; saving 0 and 0 deletes it if present,
    // unless garde is set.
    const auto ecrit = [&](const QString& code, double r1, double r2, bool garde) {
        auto rs = ligneRemiseCle(societe, codeFam, code);
        if (r1 == 0 && r2 == 0 && !garde) {
            if (!rs->NoMatch())
                rs->Delete();
            return;
        }
        if (rs->NoMatch()) {
            // The key columns are filled for a new row alone; a row found by the seek already
            // holds them.
            rs->AddNew();
            (*rs)["CodeFam"] = codeFam;
            (*rs)["CodeRem"] = code;
        } else {
            rs->Edit();
        }
        (*rs)["Remise1"] = r1;
        (*rs)["Remise2"] = r2;
        rs->Update();
    };
    // Headings carry no discount and have no row.
    for (const LigneRemise& l : lignes)
        if (ligneSaisissable(l.code))
            ecrit(l.code, l.remise1, l.remise2, false);
    // The global row stays even at 0: it is what keeps the manufacturer usual.
    ecrit(QString(), globale, 0, true);
    // The number is written with a dot and two decimals whatever the locale, as SQL needs: 12.5
    // becomes 12.50.
    societe.Execute(QStringLiteral("UPDATE ImportCleFamille SET Remise = ") + QString::number(globale, 'f', 2)
                    + QStringLiteral(" WHERE CodeFam = ") + sqlText(codeFam, QLatin1Char('\'')));
    transaction.Commit();
}

} // namespace cletariff
