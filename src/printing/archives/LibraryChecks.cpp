/*
 * Asks for an archive library file and decides whether an opened library may be used. The three
 * acceptance functions each take one inspectLibrary result and test it in a fixed order, stopping
 * at the first refusal, which is shown to the user before false is returned. Callers therefore
 * need no message of their own. Archiving can also write to the library, while the two checks for
 * restoring leave it as it is.
 */
#include "printing/archives/LibraryChecks.h"

#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "printing/archives/ArchiveLibrary.h"
#include "printing/archives/ArchiveSettings.h"
#include "printing/layouts/LibraryFiles.h"

#include <QFileInfo>

namespace printing::archives {

namespace {

const QString kRestoreTitle = QStringLiteral("Restauration d'édition(s)");

// Shows the message and gives back false, so that a check can tell the user and refuse in one
// return statement.
bool refused(const QString& text, const QString& title)
{
    AfficheMessage(text, title);
    return false;
}

// Either restoration, from a library that was never set up for editions.
bool refusedWithoutIdentity()
{
    return refused(QStringLiteral("!#Les informations d'initialisation sont absentes@la restauration d'édition est "
                                  "impossible !"),
                   kRestoreTitle);
}

} // namespace

// Loops until the path passes isArchiveFile, and returns nullopt when the file dialog is given up
// or the user declines to choose again. The extension is added before the test, so a typed "Ed" is
// judged, and returned, as "Ed.Fae".
std::optional<QString> askLibrary(const QString& title, bool mustExist)
{
    OpenFileRequest request;
    request.initialFile = companyFolder() + kDefaultLibrary;
    request.filter = QStringLiteral("Fichiers Fae|*.Fae");
    request.title = title;
    request.newFileAllowed = !mustExist;
    for (;;) {
        const auto answer = modal::Seam<OpenFileRequest>::ask(request);
        if (!answer || answer->isEmpty())
            return std::nullopt;
        QString path = *answer;
        // The dialog's default extension.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".Fae");
        if (isArchiveFile(path))
            return path;
        // Buttons are numbered from 1 in caption order, so 1 is "Oui"; any other result gives up.
        if (AfficheMessage(QStringLiteral("!#La bibliothèque d'archivage/restauration d'édition(s)@doit être de type "
                                          "FAE ! Renouveler la sélection ?"),
                           QStringLiteral("Sélection bibliothèque d'archivage/restauration d'édition(s)"),
                           QStringLiteral("+&Oui;-&Non"))
            != 1)
            return std::nullopt;
        // The next round proposes the bare default name instead of the path in the company folder.
        request.initialFile = kDefaultLibrary;
    }
}

bool acceptedForArchiving(dao::Database& library)
{
    const QString title = QStringLiteral("Archivage d'édition(s)");
    // A snapshot taken before anything is written: the identity added further down does not change
    // c.
    const LibraryContents c = inspectLibrary(library);
    // The version is tested before the owner, so a library failing both tests gets the version
    // message.
    if (c.identity && c.tooNew)
        return refused(QStringLiteral("!#La bibliothèque d'archivage des éditions comprend des versions@ de "
                                      "paramétrages non compatibles !@Impossible d'effectuer l'archivage."),
                       title);
    if (c.identity && !c.ours)
        return refused(QStringLiteral("!#La bibliothèque d'archivage des éditions comprend déjà des@archives d'un "
                                      "autre logiciel !@Impossible d'effectuer l'archivage."),
                       title);
    // Reached with no identity, or with one that passed both tests. Only the first case writes, so
    // an accepted identity is not overwritten.
    if (!c.identity)
        writeLibraryIdentity(library, kInitEdt);
    return true;
}

bool acceptedForRestoring(dao::Database& library)
{
    const LibraryContents c = inspectLibrary(library);
    // Must come first: the version and owner tests below concern the identity, and a library
    // without one gets its own message. Archiving differs here, since it supplies the missing
    // identity.
    if (!c.identity)
        return refusedWithoutIdentity();
    if (c.tooNew)
        return refused(QStringLiteral("!#La version des éditions archivées n'est pas compatible@avec la version en "
                                      "cours du logiciel !@Impossible d'effectuer la restauration."),
                       kRestoreTitle);
    if (!c.ours)
        return refused(QStringLiteral("!#Ces éditions n'ont pas été archivées par ce logiciel !@Impossible "
                                      "d'effectuer la restauration."),
                       kRestoreTitle);
    // This check asks for editionsTable and then layoutRows, whereas acceptedInWindow asks for
    // editionRows and then layoutsTable. The two are not interchangeable: a library can pass one
    // and be refused by the other.
    if (!c.editionsTable)
        return refused(QStringLiteral("!#La bibliothèque sélectionnée ne comprend pas@d'édition à restaurer !"),
                       kRestoreTitle);
    if (!c.layoutRows)
        return refused(QStringLiteral("!#La bibliothèque sélectionnée ne comprend pas@les informations relatives "
                                      "aux paramétrages des éditions@à restaurer !@Impossible d'effectuer la "
                                      "restauration."),
                       kRestoreTitle);
    return true;
}

// Follows the order of acceptedForRestoring for identity, version and owner, with other wording.
// False lets the window keep the library it already shows.
bool acceptedInWindow(dao::Database& library)
{
    const LibraryContents c = inspectLibrary(library);
    if (!c.identity)
        return refusedWithoutIdentity();
    if (c.tooNew)
        return refused(QStringLiteral("!#La version de ces éditions n'est pas compatible !@Impossible d'effectuer la "
                                      "restauration."),
                       kRestoreTitle);
    if (!c.ours)
        return refused(QStringLiteral("!#Ces éditions ne sont pas sauvegardées par ce logiciel !@Impossible "
                                      "d'effectuer la restauration."),
                       kRestoreTitle);
    if (!c.editionRows)
        return refused(QStringLiteral("!#La base sélectionnée de comprend pas@d'édition à restaurer !"), kRestoreTitle);
    if (!c.layoutsTable)
        return refused(QStringLiteral("!#La base sélectionnée ne comprend pas@d'informations relatives aux "
                                      "paramétrages des éditions@à restaurer !"),
                       kRestoreTitle);
    return true;
}

} // namespace printing::archives
