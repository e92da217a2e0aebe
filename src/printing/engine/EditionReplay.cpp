/*
 * Runs an edition a second way at each end of the archive: once to record it, later to draw it
 * from its spool. Recording goes through the normal LanceEdition with archiving_ raised. Replay
 * hands the layout and spool over in givenLayout_ and restoredSpool_, then walks the spool's pages
 * for each copy and sends their records to the output's driver. A failure sets stop_, which ends
 * both the page loop and the copy loop.
 */
#include "core/messages/AfficheMessage.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/EditionProgress.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/SpoolReplay.h"

// The archive's side of the engine: recording an edition for the archive
// library, and drawing a recorded edition again.
namespace printing {

void PrintEngine::recordArchive(DescriptionEdition& edition)
{
    // Works on a copy, so the caller's output, copies and first printed page stay as they were for
    // its own edition.
    DescriptionEdition one = edition;
    one.Sortie = QLatin1Char(kOutputArchive);
    one.Exemplaires = 1;
    // The archive holds the whole edition.
    one.PageDebut = 0;
    archiving_ = true;
    LanceEdition(one);
    archiving_ = false;
}

void PrintEngine::replayEdition(DescriptionEdition& edition, const Layout& layout, const QString& spool)
{
    if (running_) {
        AfficheMessage(QStringLiteral("!#Une impression est déjà en cours..."), QStringLiteral("Impossible !"));
        return;
    }
    const QChar wanted = normalisedOutput(edition.Sortie);
    if (wanted == QLatin1Char(kOutputArchive) || !available(wanted)) {
        AfficheMessage(QStringLiteral("!#La sortie demandée n'est pas disponible.@Choisissez une autre sortie."),
                       QStringLiteral("Impossible !"));
        return;
    }
    givenLayout_ = layout;
    restoredSpool_ = spool;
    if (start(edition) && loadLayout()) {
        // The preview learns the pages once.
        const int copies = output_ == QLatin1Char(kOutputScreen) ? 1 : edition_.Exemplaires;
        for (copy_ = 1; copy_ <= copies && !stop_; ++copy_)
            replayCopy();
    }
    // Reached even when start or loadLayout fails; the handed-over layout and spool are dropped
    // after it so that they do not serve a later edition.
    finish();
    givenLayout_.reset();
    restoredSpool_.clear();
}

// Pages follow the chain of their headers; no script runs.
void PrintEngine::replayCopy()
{
    page_ = edition_.PremierePage;
    if (language()) {
        language()->reset();
        language()->setVariable(QStringLiteral("Page"), page_);
    }
    line_ = column_ = 0;
    usableBottom_ = pageHeight_;
    pageStarted_ = false;
    lastBlock_ = -1;
    SpoolReader reader;
    if (!reader.open(restoredSpool_)) {
        stop_ = true;
        return;
    }
    // Spool positions count from 1, and each header gives the position of the next one.
    qint64 at = 1;
    while (!stop_) {
        const std::optional<SpoolHeader> header = reader.header(at);
        if (!header)
            break;
        nothingPrinted_ = false;
        // On screen no page is drawn here: the preview is only told that one more page has ended.
        if (output_ == QLatin1Char(kOutputScreen))
            printing::callForm(engineServices().preview, kCallPageEnd);
        else if (page_ >= edition_.PageDebut)
            replayPage(reader.records(at));
        // Skipped pages count too: with PremierePage 1 and PageDebut 3, pages 1 and 2 pass undrawn
        // and the first one drawn is 3.
        ++page_;
        if (EditionProgress* progress = editionProgress())
            progress->poll();
        // A chain that does not move forward ends there.
        if (header->next <= at)
            break;
        at = header->next;
    }
}

void PrintEngine::replayPage(const QList<SpoolRecord>& records)
{
    OutputDriver* driver = engineServices().drivers.value(output_);
    if (!driver || !driver->startPage(*this)) {
        stop_ = true;
        return;
    }
    replayRecords(*this, records, *driver);
    if (!driver->endPage(*this))
        stop_ = true;
}

} // namespace printing
