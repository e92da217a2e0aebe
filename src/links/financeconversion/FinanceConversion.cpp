/*
 * Runs the finance transfer one table at a time and provides the helpers for numbering and saving
 * records. Convertit empties the work tables, then for each ticked row opens a transaction on both
 * databases and passes a Copie to CopyTable, which calls the copy function of that row. The
 * commits come only after a complete copy, so a stop or an error loses the current table but keeps
 * those before it. The rows run in the order of Ligne, with the links after the due dates and
 * payments they join.
 */
#include "links/financeconversion/FinanceConversion.h"

#include "core/errors/GereErreur.h"
#include "core/messages/AfficheMessage.h"
#include "documents/engine/FinancialDocumentTypes.h"
#include "links/financeconversion/ConversionContext.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>

namespace financeconversion {

namespace {

// The database engine's error number for a duplicate key, the one failure enregistre counts
// instead of passing on.
constexpr int kDuplicateKey = 3022;

// Called at both ends of a run, outside the transactions of the tables, so that numbers noted by
// one run are not read by another.
void emptyWorkTables(dao::Database& societe)
{
    societe.Execute(QStringLiteral("DELETE FROM SysTransFinEch"));
    societe.Execute(QStringLiteral("DELETE FROM SysTransFinRgl"));
}

// The name goes into the SQL as it stands, so it must be a plain table name such as those of
// InitTabConv. Count(*) yields a row even for an empty table, hence no Eof test.
int count(dao::Database& db, const QString& table)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM ") + table, dao::dbOpenSnapshot);
    return rs->Fields(0).Value().toInt();
}

} // namespace

// The position of a row is its Ligne value: the choices, the counters and the window's boxes are
// all indexed by it, so rows and enum must be reordered together.
const std::array<TableConversion, 4>& InitTabConv()
{
    static const std::array<TableConversion, 4> rows{{
        {QStringLiteral("Journaux"), QStringLiteral("Journaux"), QStringLiteral("Journaux")},
        {QStringLiteral("Echéances"), QStringLiteral("FinancEcheancier"), QStringLiteral("Echeance")},
        {QStringLiteral("Règlements"), QStringLiteral("Reglement"), QStringLiteral("Reglement")},
        {QStringLiteral("Lien Echéances-Règlements"), QStringLiteral("EcheanceReglement"), QStringLiteral("Lien")},
    }};
    return rows;
}

int CompteElements(dao::Database& societe, const std::array<bool, 4>& choix)
{
    int total = 0;
    for (size_t i = 0; i < choix.size(); ++i)
        if (choix[i])
            total += count(societe, InitTabConv()[i].tableSociete);
    return total;
}

// An empty path, a missing file and an engine error all end in the same message and a null
// pointer.
std::unique_ptr<dao::Database> OuvreDossierConversion(const QString& nomDb)
{
    try {
        if (!nomDb.isEmpty() && QFileInfo::exists(nomDb))
            return dao::OpenDatabase(nomDb);
    } catch (const runtime::RuntimeError&) {
    }
    const QFileInfo info(nomDb);
    AfficheMessage(QStringLiteral("!#Impossible d'ouvrir le dossier Financier présent dans")
                       + QStringLiteral("@le répertoire : ") + info.absolutePath() + QLatin1Char('/') + info.fileName()
                       + QStringLiteral(".") + QStringLiteral("@@Le transfert des données financière ne peut s'effectuer."),
                   QStringLiteral("Dossier Financier"));
    return nullptr;
}

Resultat Convertit(dao::Database& societe, dao::Database& dossier, const std::array<bool, 4>& choix,
                   const Avancement& avancement)
{
    Resultat resultat;
    emptyWorkTables(societe);
    for (int ligne = 0; ligne < 4 && !resultat.interrompu; ++ligne) {
        if (!choix[size_t(ligne)])
            continue;
        Compteurs compteurs;
        try {
            // Both sides of one table go in whole or not at all.
            dao::Transaction cote(dossier);
            dao::Transaction travail(societe);
            Copie copie{societe, dossier, compteurs, [&](int fait) { return !avancement || avancement(ligne, fait); }};
            const bool complet = CopyTable(ligne, copie);
            if (!complet) {
                resultat.interrompu = true;
                // Leaving the block destroys both transactions uncommitted, and the loop condition
                // then sees interrompu and ends the run.
                continue;
            }
            cote.Commit();
            travail.Commit();
            // Stored after the commits, so a table that was stopped or failed reports zeros rather
            // than records that were not kept.
            resultat.lignes[size_t(ligne)] = compteurs;
        } catch (const runtime::RuntimeError& e) {
            GereErreur(QStringLiteral("Copie ") + InitTabConv()[size_t(ligne)].titre, e);
            resultat.interrompu = true;
        }
    }
    emptyWorkTables(societe);
    return resultat;
}

// The default branch serves Liens; Convertit passes nothing outside 0 to 3.
bool CopyTable(int ligne, Copie& copie)
{
    switch (ligne) {
    case Journaux:
        return copieJournaux(copie);
    case Echeances:
        return copieEcheances(copie);
    case Reglements:
        return copieReglements(copie);
    default:
        return copieLiens(copie);
    }
}

// The maximum of an empty table is null, which converts to 0, so numbering starts at 1; a highest
// number of 41 gives 42.
long prochainNumero(dao::Database& dossier, const QString& table, const QString& champ)
{
    auto rs = dossier.OpenRecordset(QStringLiteral("SELECT Max(") + champ + QStringLiteral(") FROM ") + table,
                                    dao::dbOpenSnapshot);
    return long(rs->Fields(0).Value().toLongLong()) + 1;
}

bool enregistre(dao::Recordset& rs, Compteurs& compteurs)
{
    try {
        rs.Update();
        ++compteurs.copies;
        return true;
    } catch (const runtime::RuntimeError& e) {
        if (e.number() != kDuplicateKey)
            throw;
        // Drops the refused record from the recordset's edit buffer before the caller begins its
        // next one.
        rs.CancelUpdate();
        ++compteurs.doubles;
        return false;
    }
}

} // namespace financeconversion
