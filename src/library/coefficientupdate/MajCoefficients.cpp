#include "library/coefficientupdate/MajCoefficients.h"

#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/LocksBlock.h"
#include "core/tables/Tables.h"
#include "library/works/WorkRepricing.h"
#include "library/works/WorkProgress.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <optional>

namespace {

// Works written per transaction: other workstations wait little, and the
// file is not written back after every work.
constexpr int kBatch = 1000;

void setRate(dao::Recordset& work, const char* field, const std::optional<double>& rate)
{
    if (rate)
        work.Fields(QString::fromLatin1(field)).SetValue(*rate);
}

// The current work with its new rates, queued to be priced again; false
// when it could not be written (reported).
bool write(dao::Recordset& work, dao::Recordset& queue, const TauxOuvrages& taux)
{
    work.Edit();
    setRate(work, "FgF", taux.FgF);
    setRate(work, "FgMO", taux.FgMO);
    setRate(work, "FgMat", taux.FgMat);
    setRate(work, "Ben", taux.Ben);
    if (EnregistreModif(&work) != 0)
        return false;
    return AjouteSiAbsent(&queue, LitValeurChamp(&work, QStringLiteral("Code")).toString());
}

// Every work of the route from the current one, a batch of works per
// transaction, until the route ends or the user stops.
void writeAll(dao::Database& base, GlobalUpdateWalk& parcours, dao::Recordset& works, dao::Recordset& queue,
              const TauxOuvrages& taux, works::Progress& progress, BilanMaj& bilan)
{
    // The engine keeps its locks while the works are written, rather than
    // handing them back after every read.
    LockBlockGuard block;
    std::optional<tables::LockedTransaction> batch;
    int inBatch = 0;
    int writtenInBatch = 0;
    // A batch whose commit fails counts none of its works.
    const auto closeBatch = [&] {
        if (batch && batch->commit() != 0)
            bilan.faits -= writtenInBatch;
        batch.reset();
        inBatch = writtenInBatch = 0;
    };
    do {
        if (!batch) {
            batch.emplace(base);
            if (!batch->started()) {
                batch.reset();
                bilan.arrete = true;
                break;
            }
        }
        if (write(works, queue, taux)) {
            ++bilan.faits;
            ++writtenInBatch;
        }
        if (++inBatch == kBatch)
            closeBatch();
        if (!progress.step(bilan.faits)) {
            bilan.arrete = true;
            break;
        }
    } while (parcours.suivant());
    closeBatch();
}

} // namespace

QString titreCoefficients()
{
    return QStringLiteral("Mise à jour des coefficients");
}

BilanMaj MAJCoefficients(dao::Database& base, const GlobalUpdateScope& portee, const TauxOuvrages& taux)
{
    BilanMaj bilan;
    auto works = openTableOnIndex(&base, QStringLiteral("ElementOuv"), QStringLiteral("Code"));
    auto queue = openTableOnIndex(&base, QStringLiteral("OuvrageRecalcul"), QStringLiteral("Code"));
    GlobalUpdateWalk parcours(works.get(), portee);
    if (!parcours.premier()) {
        bilan.aucun = true;
        return bilan;
    }
    bilan.total = parcours.total();
    auto progress = works::makeProgress();
    progress->start(titreCoefficients(), bilan.total, QString());
    writeAll(base, parcours, *works, *queue, taux, *progress, bilan);
    progress->finish();
    RecalculeOuvrage();
    AfficheMessage(RapportMaj(bilan.faits, bilan.total, QStringLiteral("ouvrages")), titreCoefficients());
    return bilan;
}
