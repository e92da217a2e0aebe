/*
 * Holds the single journal file of the open company and the folder it is found in. The folder must
 * be set before NomJournalSociete, which opens the file; lines are then written and the file
 * closed.
 */
#include "core/errors/CompanyJournal.h"

#include "platform/files/Paths.h"
#include "core/errors/JournalFile.h"
#include "core/messages/AfficheMessage.h"

#include <QDir>

namespace {

JournalFile& journal()
{
    static JournalFile j;
    return j;
}

QString& folder()
{
    static QString f;
    return f;
}

} // namespace

namespace errors {
QString companyFolder() { return folder(); }
void setCompanyFolder(const QString& f) { folder() = f; }
bool journalIsOpen() { return journal().isOpen(); }
} // namespace errors

void NomJournalSociete()
{
    // Closed before the folder is looked at, so with no folder the journal ends up closed. Callers
    // learn this from journalIsOpen, as writing to a closed journal shows a message.
    journal().close();
    const QString dir = errors::companyFolder();
    if (dir.isEmpty())
        return;
    journal().open(files::nativePath(files::folderText(dir) + QString::fromLatin1(errors::kJournalName)));
}

void EcritJournalSociete(const QString& texte)
{
    if (!journal().isOpen()) {
        AfficheMessage(QStringLiteral("Fichier JNL non ouvert"));
        return;
    }
    journal().append(texte);
}

void FermeJournalSociete()
{
    journal().close();
}
