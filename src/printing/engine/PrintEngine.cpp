/*
 * Runs an edition from request to release. LanceEdition checks the output, start opens it,
 * loadLayout prepares the layout, printCopy runs the script once for each copy, and finish closes
 * what was opened. They share stop_: once it is set, no page is begun or ended and no further copy
 * starts. The free functions at the end pass their calls on to the single engine.
 */
#include "printing/engine/PrintEngine.h"

#include "company/lifecycle/BasesSociete.h"
#include "company/settings/Monnaie.h"
#include "core/messages/AfficheMessage.h"
#include "platform/files/TempFiles.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/EditionProgress.h"
#include "printing/engine/ItemValues.h"
#include "printing/engine/PageDevice.h"
#include "printing/layouts/LayoutBlock.h"
#include "printing/layouts/LayoutStore.h"

#include <QDir>
#include <QFile>

// The run of an edition: its start, its copies, its end and its stop.
namespace printing {

namespace {

const QString kErreur = QStringLiteral("Erreur");

QString outputCaption(QChar letter)
{
    switch (letter.unicode()) {
    case kOutputPrinter: return QStringLiteral("Imprimante Soignée");
    case kOutputTextPrinter: return QStringLiteral("Imprimante Rapide");
    case kOutputArchive: return QStringLiteral("Archives");
    case kOutputFax: return QStringLiteral("Télécopie");
    default: return QString(letter);
    }
}

} // namespace

EngineServices& engineServices()
{
    static EngineServices s;
    return s;
}

PrintEngine& printEngine()
{
    static PrintEngine e;
    return e;
}

EditionLanguage* PrintEngine::language() const { return engineServices().language; }

ItemValueResolver& PrintEngine::resolver() const
{
    return engineServices().values ? *engineServices().values : defaultResolver();
}

QVariant PrintEngine::callForm(int code, const QVariantList& args)
{
    // A value request may move the form on to another row: the answers it
    // gave for headings that have no keys no longer hold.
    if (code == kCallValue)
        for (auto it = askedHeadings_.begin(); it != askedHeadings_.end();)
            it = it->first.isEmpty() ? askedHeadings_.erase(it) : std::next(it);
    // The qualifier is needed, as this method hides the free function of the same name.
    return printing::callForm(edition_.Feuille, code, args);
}

void PrintEngine::LanceEdition(DescriptionEdition& edition)
{
    if (running_) {
        AfficheMessage(QStringLiteral("!#Une impression est déjà en cours..."), QStringLiteral("Impossible !"));
        return;
    }
    QChar wanted = normalisedOutput(edition.Sortie);
    // Archiving is handed to its service, which comes back through recordArchive. This must come
    // before the availability check, since the archive output counts as available only while
    // archiving_ is set.
    if (wanted == QLatin1Char(kOutputArchive) && !archiving_ && engineServices().archive) {
        engineServices().archive(edition);
        return;
    }
    // A printer can only swap one printer output for the other; a request for the screen or the
    // fax is left as it is.
    const QChar forced = device().forcedOutput();
    if (!forced.isNull() && (wanted == QLatin1Char(kOutputPrinter) || wanted == QLatin1Char(kOutputTextPrinter)))
        wanted = forced;
    // Refusing here, ahead of start, leaves the last edition's spool and state untouched.
    if (!available(wanted)) {
        AfficheMessage(QStringLiteral("!#La sortie \"") + outputCaption(wanted)
                           + QStringLiteral("\" n'est pas disponible.@Choisissez une autre sortie."),
                       QStringLiteral("Impossible !"));
        return;
    }
    // finish runs even when one of these fails, because start has by then set running_ and marked
    // the calling list as printing.
    if (start(edition) && loadLayout()) {
        for (copy_ = 1; copy_ <= edition_.Exemplaires && !stop_; ++copy_)
            printCopy();
    }
    finish();
}

bool PrintEngine::start(DescriptionEdition& edition)
{
    running_ = true;
    // The engine works on its own record, so normalising it and forcing an output do not alter the
    // caller's.
    edition_ = edition;
    normalise(edition_);
    // Kept from before the printer's forced output, so that applyForcedOutput can go back to it
    // when a later printer forces nothing.
    requestedOutput_ = edition_.Sortie;
    const QChar forced = device().forcedOutput();
    if (!forced.isNull()
        && (edition_.Sortie == QLatin1Char(kOutputPrinter) || edition_.Sortie == QLatin1Char(kOutputTextPrinter)))
        edition_.Sortie = forced;
    output_ = edition_.Sortie;
    rememberedOutput_ = QChar();
    copy_ = 1;
    stop_ = stopped_ = false;
    // A test print keeps the designer's layout, and without this flag loadLayout sizes it as a
    // page; other editions replace layout_ anyway.
    layout_.labels = false;
    nothingPrinted_ = true;
    if (edition_.Appelant)
        edition_.Appelant->setEditionEnCours(true);
    formats_.clear();
    // Read at each start: a euro company opened after a franc one converts nothing.
    euroRate_ = currencySymbol() != QLatin1Char('E') ? currentEuroRate() : 0;
    // This deletes the file in spoolPath_, so it must come before the new path is set.
    releaseSpool();
    if (recording()) {
        // A restored spool is used as it is instead of creating a file. Its path goes into
        // spoolPath_ too, so releaseSpool deletes it like any other.
        if (!restoredSpool_.isEmpty()) {
            spoolPath_ = restoredSpool_;
        } else {
            const QString path = files::temporaryFileName(QStringLiteral("ED"), QDir::tempPath());
            if (path.isEmpty() || !spool_.create(path)) {
                AfficheMessage(QStringLiteral("!#Initialisation de l'impression impossible@") + path, kErreur);
                stop_ = true;
                return false;
            }
            spoolPath_ = path;
        }
        if (output_ == QLatin1Char(kOutputScreen))
            printing::callForm(engineServices().preview, kCallCopyStart);
    } else if (usesDriver()) {
        if (!engineServices().drivers.value(output_)->startDocument(*this)) {
            // This also keeps finish from ending a document that never began.
            stop_ = true;
            return false;
        }
    }
    if (EditionProgress* progress = editionProgress(); progress && output_ != QLatin1Char(kOutputSilent))
        progress->show(progressText(output_, edition_.Titre, currentPrinter()), output_ != QLatin1Char(kOutputScreen));
    callForm(kCallEditionStart);
    return true;
}

// Each copy begins again from the first page with registrations, heading answers and unfinished
// texts cleared, so nothing is carried over from the copy before. The layout and the open output
// are kept.
void PrintEngine::printCopy()
{
    if (language()) {
        language()->reset();
        language()->setVariable(QStringLiteral("Titre Edition"), edition_.Titre);
    }
    pendingFooters_.clear();
    groups_.clear();
    pageHeaders_.clear();
    headingCache_.clear();
    askedHeadings_.clear();
    headingKeyFields_.clear();
    deferred_.clear();
    rest_.clear();
    line_ = column_ = 0;
    usableBottom_ = pageHeight_;
    page_ = edition_.PremierePage;
    if (language())
        language()->setVariable(QStringLiteral("Page"), page_);
    pageStarted_ = false;
    continuing_ = false;
    continuingBlock_ = -1;
    lastBlock_ = -1;

    callForm(kCallCopyStart);
    // The pages before PageDebut are still worked out, on the silent output, so that page numbers
    // and breaks come out right; FinPage switches back.
    if (edition_.PageDebut > page_) {
        rememberedOutput_ = output_;
        output_ = QLatin1Char(kOutputSilent);
    }
    if (!edition_.SansScript) {
        // The edition's own script goes before the layout's.
        const QString script = edition_.Script.isEmpty() ? layout_.script : edition_.Script;
        if (language() && !language()->run(*this, script))
            stop_ = true;
    }
    FinPage();
    // The copy may end before PageDebut is reached. Without this, the next copy would start silent
    // and finish would not close the real output.
    if (!rememberedOutput_.isNull()) {
        output_ = rememberedOutput_;
        rememberedOutput_ = QChar();
    }
    callForm(kCallCopyEnd);
}

void PrintEngine::finish()
{
    const bool stopped = stop_;
    FinPage();
    // Only the screen may keep its spool, for the preview to read, and the preview hears of the
    // end of the copy only if the edition was not stopped. The file is closed before that call.
    if (output_ == QLatin1Char(kOutputScreen)) {
        spool_.close();
        if (!stopped && !spoolPath_.isEmpty())
            printing::callForm(engineServices().preview, kCallCopyEnd);
        // Nobody will show it.
        if (!engineServices().preview)
            releaseSpool();
    } else if (output_ == QLatin1Char(kOutputArchive)) {
        // Kept for the archive to store.
        spool_.close();
        setListPrinting(false);
    } else {
        if (usesDriver() && !stopped)
            engineServices().drivers.value(output_)->endDocument(*this);
        setListPrinting(false);
    }
    // The preview draws its pages from the layout until it closes.
    if (!engineServices().preview || output_ != QLatin1Char(kOutputScreen))
        releaseLayoutPictures();
    if (!edition_.Essai && output_ != QLatin1Char(kOutputScreen))
        releaseDevices();
    if (EditionProgress* progress = editionProgress())
        progress->close();
    // The form is told while running_ is still set, so an edition it asks for in reply is refused.
    // The preview's last call comes after running_ is cleared, when a new edition can start.
    callForm(kCallEditionEnd);
    running_ = false;
    if (!edition_.Essai && language())
        language()->closeLists();
    if (edition_.Appelant)
        edition_.Appelant->setEditionEnCours(false);
    // The calling window may close once its edition is over: a later script
    // run (the designer's analysis) must not reach it through the engine.
    edition_.Appelant = nullptr;
    // The preview lets go of a window that never showed a page, and does
    // what was asked of it while the edition ran.
    if (output_ == QLatin1Char(kOutputScreen))
        printing::callForm(engineServices().preview, kCallEditionEnd);
}

void PrintEngine::releaseLayoutPictures() { releasePictures(layout_); }

void PrintEngine::releaseSpool()
{
    // The file is closed before it is removed, as Windows does not delete a file held open.
    // Clearing the path makes a second call do nothing.
    spool_.close();
    if (!spoolPath_.isEmpty())
        QFile::remove(spoolPath_);
    spoolPath_.clear();
}

// Only marks the stop and aborts the driver; the running edition sees stop_ and winds down through
// finish. stopped_ is what ImpressionArretee reports, while a refused layout sets stop_ alone.
void PrintEngine::ArreteImpression()
{
    if (!running_)
        return;
    stop_ = stopped_ = true;
    setListPrinting(false);
    if (usesDriver())
        engineServices().drivers.value(output_)->abort();
}

void LanceEdition(DescriptionEdition& edition) { printEngine().LanceEdition(edition); }
void ArreteImpression() { printEngine().ArreteImpression(); }
bool ImpressionArretee() { return printEngine().ImpressionArretee(); }
int EspaceLibrePage() { return printEngine().EspaceLibrePage(); }
int HauteurBloc(const QVariant& names) { return printEngine().HauteurBloc(names); }
int NombreLignesBloc(const QString& name) { return printEngine().NombreLignesBloc(name); }
// The base passed first selects the other overload, so this does not call itself.
int LitParamDefaut(const QString& type) { return printing::LitParamDefaut(baseEditions().get(), type); }

} // namespace printing
