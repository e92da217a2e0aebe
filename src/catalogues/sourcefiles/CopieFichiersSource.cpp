/*
 * Makes the files an import needs available, from a folder or from diskettes. The entry point
 * completes the source path, tells a diskette by its drive letter and splits the wanted names into
 * a list where any one is enough or all are needed. A folder is only searched and its files stay
 * in place. Diskettes are copied into the company folder, asking for the disk again or for the
 * next one until the list is satisfied or the user quits; the source then becomes that folder.
 */
#include "catalogues/sourcefiles/CopieFichiersSource.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/system/Folders.h"
#include "platform/files/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// Sorting by name without regard to case settles which file comes first when a pattern matches
// several, and callers rely on that first one.
QStringList matches(const QString& folder, const QString& pattern)
{
    QDir dir(files::folderText(folder));
    dir.setNameFilters({pattern});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

bool readable(const QString& root)
{
    try {
        return FichierExiste(root);
    } catch (...) {
        // A drive that fails to answer is not readable.
        return false;
    }
}

// Thrown by copyItem() when a copy fails and caught in fromDiskettes(), which then tries the same
// item again.
struct CopyFailed {};

bool fromFolder(const QString& source, const QStringList& items, bool anyOne, QString& fichiers, const QString& titre,
                bool silencieux)
{
    for (const QString& item : items) {
        const QStringList found = matches(source, item);
        if (!found.isEmpty()) {
            // When all are needed, each item found replaces the name before it: "T1.DAT+T2.DAT"
            // with both present returns the name found for T2.DAT.
            fichiers = found.first();
            if (anyOne)
                return true;
            continue;
        }
        if (!anyOne) {
            if (!silencieux)
                AfficheMessage(QStringLiteral("!#Le répertoire spécifié ne contient pas TOUS@les fichiers '") + titre
                                   + QStringLiteral("'."),
                               QStringLiteral("Erreur"));
            return false;
        }
    }
    // Reaching this point means opposite things: every item was found when all are needed, none
    // was found when one is enough.
    if (!anyOne)
        return true;
    fichiers.clear();
    if (!silencieux)
        AfficheMessage(QStringLiteral("!#Le répertoire spécifié ne contient aucun fichier '") + titre + QStringLiteral("'."),
                       QStringLiteral("Erreur"));
    return false;
}

enum class Outcome { Done, Failed, Next };

// One item from the diskette into the company folder: Done when a "|" list
// is satisfied, Failed when the user stopped, Next otherwise.
Outcome copyItem(const QString& source, const QString& item, bool anyOne, const QString& cible, QString& fichiers,
                 const QString& titre, const ProgressionCopie& progression, QChar& mark)
{
    for (const QString& name : matches(source, item)) {
        if (progression.debut)
            progression.debut(titre, name);
        const QString to = cible + name;
        // QFile::copy does not overwrite, so a file left by an earlier import has to go first.
        QFile::remove(to);
        if (!QFile::copy(files::folderText(source) + name, to))
            throw CopyFailed();
        // The user is asked after the copy, so stopping leaves this file in the company folder.
        if (progression.pas && !progression.pas(name))
            return Outcome::Failed;
        mark = QLatin1Char('1');
        fichiers = name;
        if (anyOne)
            return Outcome::Done;
        // A plain name stands for one file, while a pattern such as "*.DAT" goes on to copy every
        // match.
        if (!item.contains(QLatin1Char('*')))
            break;
    }
    return Outcome::Next;
}

bool fromDiskettes(const QString& source, const QStringList& items, bool anyOne, QString& fichiers,
                   const QString& titre, const ProgressionCopie& progression, bool silencieux)
{
    const QString letter = source.left(1).toUpper();
    const QString root = letter + QStringLiteral(":\\");
    const QString cible = files::folderText(company::companyFolderPath(currentFolderName()));
    // One mark per item, "0" until a file was copied for it. The marks live outside the loop, so
    // they add up from one diskette to the next.
    QString marks(items.size(), QLatin1Char('0'));
    for (;;) {
        // The index moves only once an item was dealt with, so a missing or failing diskette
        // brings the same item back.
        for (int i = 0; i < items.size();) {
            if (!readable(root)) {
                if (silencieux)
                    return false;
                windowhooks::busyPointer(false);
                if (AfficheMessage(QStringLiteral("i#Insérez une disquette dans le lecteur '") + letter
                                       + QStringLiteral("'.'"),
                                   titre, QStringLiteral("+&Valider;-&Quitter"))
                    == 2)
                    return false;
                windowhooks::busyPointer(true);
                QCoreApplication::processEvents();
                continue;
            }
            try {
                // The mark is worked on as a copy: if copyItem() throws, the stored one is
                // unchanged and the item starts over from its first file.
                QChar mark = marks.at(i);
                const Outcome outcome = copyItem(source, items[i], anyOne, cible, fichiers, titre, progression, mark);
                marks[i] = mark;
                if (outcome == Outcome::Done)
                    return true;
                if (outcome == Outcome::Failed)
                    return false;
                ++i;
            } catch (...) {
                // A diskette pulled out half-way: the same item once it is back.
                windowhooks::busyPointer(false);
                AfficheMessage(QStringLiteral("!#Vérifiez que la disquette est correctement insérée."), titre);
            }
        }
        if (anyOne) {
            fichiers.clear();
            if (!silencieux)
                AfficheMessage(QStringLiteral("!#La disquette dans le lecteur '") + letter
                                   + QStringLiteral("' ne contient@aucun fichier '") + titre + QStringLiteral("'."),
                               QStringLiteral("Erreur"));
            return false;
        }
        // With "T1.DAT+T2.DAT", a first diskette holding only T1 gives "10" and another is asked
        // for; T2 on the next gives "11" and ends the work. When the last item has a "*", "10" is
        // enough, but "00" never is.
        const bool missing = !items.last().contains(QLatin1Char('*')) && marks.contains(QLatin1Char('0'));
        if (!missing && marks.contains(QLatin1Char('1')))
            return true;
        if (silencieux)
            return false;
        if (AfficheMessage(QStringLiteral("!#La disquette dans le lecteur '") + letter
                               + QStringLiteral("' ne contient pas TOUS@les fichiers '") + titre
                               + QStringLiteral("'.@@Veuillez insérer une autre disquette dans le lecteur '") + letter
                               + QStringLiteral("'.'"),
                           titre, QStringLiteral("+&Continuer;-&Quitter"))
            == 2)
            return false;
    }
}

} // namespace

bool CopieFichiersSource(QString& source, QString& fichiers, bool& disquette, const QString& titre,
                         const ProgressionCopie& progression, bool silencieux)
{
    if (source.isEmpty())
        return false;
    // The separator added follows the path's own style: "C:/tarif" gets "/", while "A:" gets a
    // backslash.
    if (!source.endsWith(QLatin1Char('\\')) && !source.endsWith(QLatin1Char('/')))
        source += source.contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
    const QString drive = source.left(2).toUpper();
    disquette = drive == QLatin1String("A:") || drive == QLatin1String("B:");
    // A single "|" makes the whole list an any-one list, and "+" is then no separator.
    const bool anyOne = fichiers.contains(QLatin1Char('|'));
    const QStringList items = fichiers.split(anyOne ? QLatin1Char('|') : QLatin1Char('+'), Qt::SkipEmptyParts);
    if (items.isEmpty())
        return false;
    if (!disquette)
        return fromFolder(source, items, anyOne, fichiers, titre, silencieux);
    windowhooks::busyPointer(true);
    const bool ok = fromDiskettes(source, items, anyOne, fichiers, titre, progression, silencieux);
    windowhooks::busyPointer(false);
    // Only a successful copy redirects the source; the diskette flag stays true, so the caller
    // still knows where the files came from.
    if (ok)
        source = files::folderText(company::companyFolderPath(currentFolderName()));
    return ok;
}
