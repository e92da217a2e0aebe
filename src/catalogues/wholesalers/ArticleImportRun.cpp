/*
 * Drives an article import in batches, each held in one transaction, and keeps the counts shown at
 * the end. Reading a tariff file opens a batch when needed, write() sorts each result into a
 * counter, and the batch is committed when it is large or old enough, or at the end of the file. A
 * file with too many refusals loses its pending batch. A trial goes through the same reading with
 * writing switched off. The cancel flag is shared by all these steps and stops the reading.
 */
#include "catalogues/wholesalers/ArticleImportRun.h"

#include "catalogues/wholesalers/TariffFileReading.h"
#include "core/tables/LockedTransaction.h"

namespace wholesalers {

ArticleImportRun::ArticleImportRun(dao::Database& base, SuiviImport& suivi, std::vector<BatchCount*> counts,
                                   bool stopOnFailure)
    : base_(base), suivi_(suivi), counts_(std::move(counts)), stopOnFailure_(stopOnFailure)
{
}

ArticleImportRun::~ArticleImportRun() = default;

void ArticleImportRun::refuse(const QString& why, const QString& code)
{
    refusees_.refuse(why, code);
}

QString ArticleImportRun::noteSansEmplacement() const
{
    if (sansEmplacement_ <= 0)
        return QString();
    return QStringLiteral("@- ") + QString::number(sansEmplacement_)
        + QStringLiteral(" articles ont déjà trois autres fournisseurs : leur prix n'a pas été enregistré.");
}

ProgressionCopie ArticleImportRun::copyProgress(const QString& title)
{
    // Both callbacks hold this run, so the returned object must not outlive it.
    ProgressionCopie progression;
    progression.debut = [this, title](const QString& texte, const QString& fichier) {
        suivi_.debut(title, 0, texte, fichier);
    };
    progression.pas = [this](const QString&) { return suivi_.pas(0); };
    return progression;
}

bool ArticleImportRun::openBatch()
{
    if (batch_)
        return true;
    batch_ = std::make_unique<tables::LockedTransaction>(base_);
    batchTimer_.start();
    batchLines_ = 0;
    for (BatchCount* c : counts_)
        c->inBatch = 0;
    if (batch_->started())
        return true;
    // Dropping the unstarted transaction keeps valide() from committing it, and the whole run is
    // cancelled.
    batch_.reset();
    annule_ = true;
    return false;
}

void ArticleImportRun::valide()
{
    if (!batch_)
        return;
    if (batch_->commit() != 0) {
        failBatch();
        return;
    }
    batch_.reset();
    for (BatchCount* c : counts_)
        c->inBatch = 0;
}

// Takes the pending batch out of the totals and returns its size: a total of 120 with 20 in the
// batch falls to 100, and 20 is returned.
int ArticleImportRun::rollBack()
{
    batch_.reset();
    int lines = 0;
    for (BatchCount* c : counts_) {
        c->total -= c->inBatch;
        lines += c->inBatch;
        c->inBatch = 0;
    }
    return lines;
}

void ArticleImportRun::failBatch(int plus)
{
    // The line that failed was never counted as written, so write() passes 1 for it: with 20 lines
    // pending, 21 failures are added.
    echecs_ += plus + rollBack();
    if (stopOnFailure_)
        annule_ = true;
}

void ArticleImportRun::dropBatch()
{
    batch_.reset();
}

bool ArticleImportRun::trial(const std::function<void()>& reading)
{
    trial_ = true;
    reading();
    trial_ = false;
    if (annule_ || !refusees_.refusedFiles().isEmpty())
        return false;
    // An accepted trial leaves no trace in the counters, so the real reading starts from zero.
    refusees_ = valuecheck::FileRefusals();
    echecs_ = ignores_ = sansEmplacement_ = 0;
    for (BatchCount* c : counts_)
        *c = BatchCount();
    return true;
}

ResultatArticle ArticleImportRun::write(EcritureArticles& writer, ArticleImporte& a, BatchCount* written)
{
    if (trial_) {
        // In a trial an acceptable line answers Nouveau without being written or counted; only
        // refusals are recorded.
        const QString why = writer.refusalBeforeWriting(a);
        if (why.isEmpty())
            return ResultatArticle::Nouveau;
        refuse(why, a.code);
        return ResultatArticle::Refus;
    }
    if (!openBatch())
        return ResultatArticle::Echec;
    const ResultatArticle result = writer.ecrit(a);
    switch (result) {
    case ResultatArticle::Nouveau:
    case ResultatArticle::MisAJour:
        if (written)
            written->add();
        break;
    case ResultatArticle::SansEmplacement:
        ++sansEmplacement_;
        break;
    case ResultatArticle::Ouvrage:
    case ResultatArticle::AutreType:
        ++ignores_;
        break;
    case ResultatArticle::Refus:
        refuse(writer.motif(), a.code);
        break;
    case ResultatArticle::Echec:
        failBatch(1);
        break;
    }
    return result;
}

bool ArticleImportRun::readFile(const QString& path, TariffFileReading reading)
{
    if (trial_) {
        reading.openBatch = [] { return true; };
        reading.afterLine = [] {};
        reading.endOfFile = [this] {
            if (refusees_.mostRefused() && !annule_)
                refusees_.refuseFile();
        };
        return readTariffFile(path, refusees_, suivi_, annule_, reading);
    }
    reading.openBatch = [this] { return openBatch(); };
    reading.afterLine = [this] {
        // Size or age calls for a commit, but it waits until the file can no longer be refused:
        // endOfFile() can only take back the batch still open, not lines already committed.
        ++batchLines_;
        if (batch_ && (batchLines_ >= batchLines() || batchTimer_.elapsed() >= batchDuration())
            && refusees_.surelyKept())
            valide();
    };
    reading.endOfFile = [this] { endOfFile(); };
    return readTariffFile(path, refusees_, suivi_, annule_, reading);
}

void ArticleImportRun::endOfFile()
{
    // Refusing the file undoes its lines without counting them as failures, unlike failBatch().
    if (refusees_.mostRefused() && !annule_) {
        rollBack();
        refusees_.refuseFile();
        return;
    }
    valide();
}

} // namespace wholesalers
