#pragma once

#include "catalogues/sourcefiles/CopieFichiersSource.h"
#include "core/format/FileRefusals.h"
#include "library/articleimport/ArticleWriting.h"
#include "platform/dao/Forward.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>

#include <memory>
#include <vector>

namespace tables {
class LockedTransaction;
}

namespace wholesalers {

struct TariffFileReading;

// What a run asks of its window: the progress window, whose interruption
// cancels the run before the next line.
class SuiviImport {
public:
    virtual ~SuiviImport() = default;
    virtual void debut(const QString& titre, qint64 total, const QString& texte, const QString& fichier) = 0;
    virtual bool pas(qint64 position) = 0;
    virtual void fin() = 0;
};

// A count of what a run wrote; the part written in the open batch goes
// back with it.
struct BatchCount {
    int total = 0;
    int inBatch = 0;
    void add()
    {
        ++total;
        ++inBatch;
    }
};

// What a wholesaler's tariff import and a price-library import share while
// they run: the batches their lines are written in, each holding the
// company file a short while; the lines and files refused; the articles
// left out or without room for their supplier.
class ArticleImportRun {
public:
    dao::Database& base() { return base_; }
    SuiviImport& suivi() { return suivi_; }
    bool annule() const { return annule_; }
    void annule(bool a) { annule_ = a; }

    // The line under way (or, outside a file, the record `code`) is
    // refused: nothing of it is written, and it is named in the closing
    // message.
    void refuse(const QString& why, const QString& code = QString());
    const valuecheck::RefusedLines& refusees() const { return refusees_.lines(); }
    // The line of its file being read, from 1, blank ones counted.
    qint64 ligneLue() const { return refusees_.line(); }

    // Counts a line left out.
    void ignore() { ++ignores_; }
    int ignores() const { return ignores_; }
    int sansEmplacement() const { return sansEmplacement_; }
    // Lines whose write failed, and those of their batch.
    int echecs() const { return echecs_; }
    // The closing message's line on the articles that already have three
    // other suppliers; empty when none.
    QString noteSansEmplacement() const;
    // Commits the lines written so far; a batch that cannot be written
    // fails as failBatch says.
    void valide();

    // Runs `reading` once as a trial, its files read and their lines checked
    // with nothing written: true when no file would be refused whole, and
    // the run starts again from nothing. Else the trial's refusals stay for
    // the closing message; false too when the trial was interrupted.
    bool trial(const std::function<void()>& reading);
    // A trial runs: the writers check what they are given and write nothing.
    bool inTrial() const { return trial_; }

protected:
    // `counts` go back with a batch. `stopOnFailure`: a write that fails
    // cancels the run; else the run goes on and the batch's lines count
    // as failed.
    ArticleImportRun(dao::Database& base, SuiviImport& suivi, std::vector<BatchCount*> counts,
                     bool stopOnFailure);
    ~ArticleImportRun();

    // The progress window, titled `title`, while the source files are copied.
    ProgressionCopie copyProgress(const QString& title);
    // False, the run cancelled, when the company file cannot be held.
    bool openBatch();
    // A write fails only when the file or the disk does: the batch goes
    // back whole rather than keep half a line; its lines, and `plus` more,
    // count as failed.
    void failBatch(int plus = 0);
    // A line that could not be written, its batch kept.
    void countFailure() { ++echecs_; }
    // The batch goes back, the counts as they are: the run is over.
    void dropBatch();
    // The batch opened when needed; a new or updated article counted in
    // `written` (none: not counted), the others as what came of them.
    ResultatArticle write(EcritureArticles& writer, ArticleImporte& article, BatchCount* written);
    // The reading's batch steps filled in: a file most of whose lines were
    // refused is not of the format, and nothing of it is kept.
    bool readFile(const QString& path, TariffFileReading reading);

    const valuecheck::FileRefusals& fileRefusals() const { return refusees_; }

private:
    // The batch goes back with its counts; the number of lines taken back.
    int rollBack();
    void endOfFile();

    dao::Database& base_;
    SuiviImport& suivi_;
    std::vector<BatchCount*> counts_;
    bool stopOnFailure_;
    std::unique_ptr<tables::LockedTransaction> batch_;
    QElapsedTimer batchTimer_;
    int batchLines_ = 0;  // read since the batch opened
    bool annule_ = false;
    bool trial_ = false;
    int echecs_ = 0;
    int ignores_ = 0;
    int sansEmplacement_ = 0;
    valuecheck::FileRefusals refusees_;
};

} // namespace wholesalers
