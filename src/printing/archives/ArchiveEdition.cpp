/*
 * Archives an edition into a library file and replays an archived one. To archive, the engine
 * records the edition into a spool file, which is stored with a copy of its layout row; to
 * restore, both are read back and the engine replays the spool. ArchiveEdition is the common entry
 * and turns runtime errors into a message. The questions to the user go through modal seams, and a
 * cancelled one ends the operation quietly.
 */
#include "printing/archives/ArchiveEdition.h"

#include "platform/files/Paths.h"
#include "company/lifecycle/BasesSociete.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/files/TempFiles.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/archives/ArchiveLibrary.h"
#include "printing/archives/ArchiveRequests.h"
#include "printing/archives/ArchiveSettings.h"
#include "printing/archives/LibraryChecks.h"
#include "printing/engine/EditionProgress.h"
#include "printing/engine/PrintEngine.h"
#include "printing/layouts/HeadingsFile.h"
#include "printing/layouts/LayoutStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace printing::archives {

namespace {

const QString kArchiveTitle = QStringLiteral("Archivage d'édition(s)");

void reportFailure(const runtime::RuntimeError& e)
{
    AfficheMessage(QStringLiteral("!#Problème durant l'archivage/restauration (") + QString::number(e.number())
                       + QLatin1Char(')'),
                   QStringLiteral("Archivage/restauration d'édition(s)"));
}

// None means that the archiving stops. An invalid path is reported here, so the caller adds no
// message of its own.
std::optional<QString> libraryForArchiving()
{
    const LibraryChoice choice = archivingLibrary();
    switch (choice.kind) {
    case LibraryChoice::Ask:
        return askLibrary(QStringLiteral("Bibliothèque d'archivage"), false);
    case LibraryChoice::Invalid:
        AfficheMessage(QStringLiteral("!#Le chemin de la bibliothèque spécifiée est invalide !@Veuillez le modifier "
                                      "dans les préférences."),
                       kArchiveTitle);
        return std::nullopt;
    case LibraryChoice::Path:
        break;
    }
    return choice.path;
}

std::unique_ptr<dao::Recordset> layoutRow(dao::Database& layouts, const QString& type, int number)
{
    auto rs = layouts.OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
    // Seek works on the current index, so this must come first; the key values follow the index's
    // order, type then number. The recordset is returned standing on the row found, which
    // storeArchive later copies.
    rs->SetIndex(QStringLiteral("TypNum"));
    rs->Seek(QStringLiteral("="), {type, number});
    if (rs->NoMatch())
        return nullptr;
    return rs;
}

// Asked again while left empty; none when cancelled.
std::optional<QString> askName(const QString& title)
{
    ArchiveNameRequest request;
    // The request is reused on each turn, so after an empty answer the edition's title is proposed
    // again.
    request.proposed = title;
    for (;;) {
        const auto answer = modal::Seam<ArchiveNameRequest>::ask(request);
        if (!answer || !answer->validated)
            return std::nullopt;
        // Trimmed before the test, so a name of blanks counts as empty. The cut to 30 characters
        // matches the size of `Titre` in `Editions`.
        const QString name = answer->name.trimmed();
        if (!name.isEmpty())
            return name.left(30);
        AfficheMessage(QStringLiteral("!#Un nom d'archivage est nécessaire..."), QStringLiteral("Erreur"));
    }
}

// The installed hook has priority. Without it the current printer is taken, with an empty driver
// name.
PrinterEntry printerOfArchive()
{
    if (archivePrinter().current)
        return archivePrinter().current();
    const PrinterIdentity p = currentPrinter();
    return {p.name, QString(), p.port};
}

// The library, the layout row and the name are all settled before the engine runs, so a refusal or
// a cancelled question costs no recording. The layout row stays open until the end because its
// fields are copied into the library along with the spool.
void archive(DescriptionEdition& edition)
{
    const std::optional<QString> path = libraryForArchiving();
    if (!path)
        return;
    const std::shared_ptr<dao::Database> layouts = baseEditions();
    // A layout database that could not be had is treated like a deleted layout: both leave the row
    // null and give the same message.
    std::unique_ptr<dao::Recordset> row = layouts ? layoutRow(*layouts, edition.TypeEdition, edition.NumParam) : nullptr;
    if (!row) {
        AfficheMessage(QStringLiteral("!#Le paramétrage courant de l'édition a été supprimé !@Impossible "
                                      "d'effectuer l'archivage."),
                       kArchiveTitle);
        return;
    }
    std::unique_ptr<dao::Database> library = openForArchiving(*path, *layouts);
    if (!acceptedForArchiving(*library))
        return;
    const std::optional<QString> name = askName(edition.Titre);
    if (!name)
        return;

    PrintEngine& engine = printEngine();
    // From here on a spool may exist, so each return below releases it first.
    engine.recordArchive(edition);
    // An edition that ended early stops without a message here, unlike one that ran through and
    // printed nothing.
    if (engine.endedEarly()) {
        engine.releaseSpool();
        return;
    }
    if (engine.nothingPrinted()) {
        engine.releaseSpool();
        AfficheMessage(QStringLiteral("!#L'édition est vide !@Aucune information n'est à archiver."), kArchiveTitle);
        return;
    }
    ArchiveRow archived;
    archived.titre = *name;
    archived.date = QDateTime::currentDateTime();
    archived.nomParam = archivedTypeLabel(headingsFilePath(), edition.TypeEdition);
    archived.printer = printerOfArchive();
    const QString spool = engine.spoolPath();
    // Whatever is thrown, the spool is released first; the error then goes on to ArchiveEdition,
    // which reports runtime errors.
    try {
        storeArchive(*library, *row, archived, spool);
    } catch (...) {
        engine.releaseSpool();
        throw;
    }
    engine.releaseSpool();
    setLastLibrary(*path);
}

// The last library is reused without a question as long as its file still exists; otherwise the
// user is asked.
std::optional<QString> libraryForRestoring()
{
    const QString last = files::nativePath(lastLibrary());
    if (!last.isEmpty() && QFileInfo::exists(last))
        return last;
    return askLibrary(QStringLiteral("Bibliothèque de restauration"), true);
}

// Takes the user's choice, fills the edition from the archived rows, extracts the spool to a
// temporary file and replays it. The edition's type, number and title are overwritten before the
// extraction, so they stay changed even when that fails.
void restore(DescriptionEdition& edition)
{
    const std::optional<QString> path = libraryForRestoring();
    if (!path)
        return;
    std::shared_ptr<dao::Database> library = dao::OpenDatabase(*path);
    if (!acceptedForRestoring(*library))
        return;
    RestoreRequest request;
    request.libraryPath = *path;
    request.library = library;
    const auto answer = modal::Seam<RestoreRequest>::ask(request);
    if (!answer || !answer->validated)
        return;
    // The answer may carry another library than the one opened above. The row numbers in the
    // answer are then looked up in that one.
    library = answer->library ? answer->library : library;

    auto copies = openLayoutCopies(*library);
    auto editions = openEditions(*library);
    // Both recordsets must stand on their rows before the fields are read below.
    if (!seekNumero(*copies, answer->layoutCopy) || !seekNumero(*editions, answer->edition)) {
        AfficheMessage(QStringLiteral("!#Impossible de retrouver le paramétrage associé@à cette édition !"),
                       QStringLiteral("Restauration d'édition(s)"));
        return;
    }
    std::optional<Layout> layout = readLayoutRow(*copies);
    if (!layout)
        return;
    edition.TypeEdition = copies->Fields(QStringLiteral("TypParam")).Value().toString();
    edition.NumParam = copies->Fields(QStringLiteral("NumParam")).Value().toInt();
    edition.Titre = editions->Fields(QStringLiteral("Titre")).Value().toString();
    // The order is name, driver, port, as in printerOfArchive.
    const PrinterEntry printer{editions->Fields(QStringLiteral("ImprNom")).Value().toString(),
                               editions->Fields(QStringLiteral("ImprDriver")).Value().toString(),
                               editions->Fields(QStringLiteral("ImprPort")).Value().toString()};
    // An archive made without a printer leaves the current one.
    if (archivePrinter().choose && !printer.name.isEmpty())
        archivePrinter().choose(printer);
    const QString spool = files::temporaryFileName(QStringLiteral("ED"), QDir::tempPath());
    const bool extracted = !spool.isEmpty() && extractSpool(*editions, spool);
    // Recordsets are released before the database they were opened on. Layout, titles and printer
    // have been copied out by now, and the replay needs only those and the spool file.
    copies.reset();
    editions.reset();
    library.reset();
    setLastLibrary(answer->libraryPath.isEmpty() ? *path : answer->libraryPath);
    if (!extracted) {
        // A failed extraction can leave a partly written file behind.
        QFile::remove(spool);
        AfficheMessage(QStringLiteral("!#Initialisation de l'impression impossible@") + spool, QStringLiteral("Erreur"));
        return;
    }
    // Upper case, so that the comparison with the screen output below holds for a lower-case
    // answer too.
    edition.Sortie = answer->output.toUpper();
    edition.Exemplaires = answer->copies;
    edition.PageDebut = answer->firstPage;
    printEngine().replayEdition(edition, *layout, spool);
    // The preview keeps a screen edition's spool until it closes.
    if (edition.Sortie != QLatin1Char(kOutputScreen))
        QFile::remove(spool);
}

} // namespace

// One instance for the whole program, created on first use. Both functions are empty until someone
// installs them, which is why callers test them before the call.
ArchivePrinter& archivePrinter()
{
    static ArchivePrinter p;
    return p;
}

void ArchiveEdition(DescriptionEdition& edition, QChar mode)
{
    try {
        // "V" in either case archives; any other letter restores.
        if (mode.toUpper() == QLatin1Char('V'))
            archive(edition);
        else
            restore(edition);
    } catch (const runtime::RuntimeError& e) {
        reportFailure(e);
    }
}

void OuvreEditionArchivee()
{
    // Starts blank: the restore fills in type, number, title and output from the archive and the
    // answer.
    DescriptionEdition edition;
    ArchiveEdition(edition, QLatin1Char('O'));
}

void installArchives()
{
    // Until this has run, the engine's archive service does not lead here.
    engineServices().archive = [](DescriptionEdition& edition) { ArchiveEdition(edition, QLatin1Char('V')); };
}

} // namespace printing::archives
