/*
 * Coordinates workstations through lock bytes and fixed-length entries in a shared file.
 * InscritUtilisateur takes a letter by locking its byte, and that letter then ends each entry
 * InscritTache writes, which is how later calls recognise their own. Entries are searched and
 * changed between AttendFichierTaches, which opens the file if needed, and
 * DeverrouilleFichierTaches; a true answer from the first obliges the caller to call the second.
 * The work goes to the active session of the context, own or other according to the mode.
 */
#include "core/taskfile/Taches.h"

#include "platform/files/Paths.h"
#include "core/errors/CompanyJournal.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/StatusPanel.h"
#include "core/taskfile/LockWait.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "platform/files/TaskFile.h"
#include "platform/runtime/Conversions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace taskentries;

namespace {

constexpr qint64 kHourglassAfterMs = 3000;
constexpr qint64 kAskAfterMs = 10000;
constexpr int kRetryPauseMs = 100;

const QString kWaitState = QStringLiteral("Fichier système verrouillé : Echap pour interrompre...");

QString lockQuestion()
{
    return QStringLiteral("!#Le fichier système 'TacheRes.Dat' n'est pas accessible"
                          "@ou est verrouillé par un autre utilisateur."
                          "@@Appuyez sur Quitter pour quitter l'application et supprimez"
                          "@ce fichier après avoir vérifié qu'aucun poste n'utilise le"
                          "@logiciel."
                          "@@Appuyez sur Attendre pour tenter l'accès au fichier pendant"
                          "@quelques secondes supplémentaires.");
}

QString statusCaption()
{
    messages::StatusPanel* panel = messages::statusPanel();
    return panel ? panel->caption() : QString();
}

void showLockError(int answer)
{
    AfficheMessage(QStringLiteral("Erreur de lock n°") + runtime::Str(answer));
}

// Puts the status text and the pointer back once a wait has started.
struct WaitState {
    bool started = false;
    bool hourglass = false;
    QString savedStatus;

    void begin()
    {
        started = true;
        savedStatus = statusCaption();
    }
    void showWaiting()
    {
        // Can run again after the question. showHourglass ignores the repeat, so the one
        // restorePointer in the destructor is enough.
        showHourglass();
        hourglass = true;
        AfficheEtat(kWaitState);
    }
    ~WaitState()
    {
        // A lock granted at the first try never calls begin, and the status text is then left
        // alone. Being in the destructor, the clean-up covers each return of AttendFichierTaches.
        if (!started)
            return;
        AfficheEtat(savedStatus);
        if (hourglass)
            restorePointer();
    }
};

} // namespace

bool OuvreFichierTaches()
{
    TaskFileContext& c = taskContext();
    const QString dir = c.activeDirectory();
    if (dir.isEmpty())
        return false;
    return c.active().open(files::nativePath(files::folderText(dir) + QString::fromLatin1(taskfile::kTaskFileName)));
}

void FermeFichierTaches()
{
    TaskFileSession& s = taskContext().active();
    if (!s.isOpen())
        return;
    // The entries are blanked while the letter is still locked. Were the letter freed first,
    // another workstation could take it and lose its new entries here. If the file lock is not
    // had, the entries stay and the closing goes on.
    if (AttendFichierTaches()) {
        s.blankEntriesOf(s.letter);
        DeverrouilleFichierTaches();
    }
    // 'A' is byte 2 and 'B' byte 3, since byte 1 is the file lock; the same numbering as i + 1 in
    // InscritUtilisateur.
    if (!s.letter.isNull())
        s.unlock(s.letter.unicode() - 'A' + 2);
    s.letter = QChar();
    s.closeHandle();
}

bool AttendFichierTaches()
{
    TaskFileSession& s = taskContext().active();
    if (!s.isOpen() && !OuvreFichierTaches())
        return false;
    LockWaitEnvironment& env = lockWaitEnvironment();
    WaitState wait;
    qint64 since = 0;
    for (;;) {
        const int answer = s.tryLock(kFileLockByte);
        if (answer == files::TaskLockGranted)
            return true;
        if (answer != files::TaskLockHeld) {
            // Working on without the lock could corrupt the entries.
            showLockError(answer);
            return false;
        }
        if (!wait.started) {
            wait.begin();
            // The clock starts at the first refusal, not at the call.
            since = env.nowMs();
        }
        const qint64 elapsed = env.nowMs() - since;
        if (elapsed >= kHourglassAfterMs && !wait.hourglass)
            wait.showWaiting();
        // The question comes after 10 seconds, or at once on Esc; with pauses of 100 ms that is at
        // most about 100 tries, the hourglass showing from the third second.
        if (elapsed >= kAskAfterMs || env.escapePressed()) {
            const int choice = AfficheMessage(lockQuestion(), QStringLiteral("Fichier verrouillé"),
                                              QStringLiteral("+&Attendre;-&Quitter"));
            if (choice == 2) {
                // An installed quit function may return, in which case the caller gets false as
                // for any lock not had.
                taskfile::quitImmediately();
                return false;
            }
            if (choice != 1)
                return false; // nothing could be asked: give up this operation
            // Repaint after the question, but no keystroke may start other work.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            wait.showWaiting();
            // A new start gives the next attempts another full 10 seconds before the question
            // returns.
            since = env.nowMs();
            continue;
        }
        env.pause(kRetryPauseMs);
    }
}

void DeverrouilleFichierTaches()
{
    taskContext().active().unlock(kFileLockByte);
}

QString InscritTache(const QString& texte, const QString& motifs, bool* echec)
{
    if (echec)
        *echec = false;
    TaskFileContext& c = taskContext();
    TaskFileSession& s = c.active();
    if (!AttendFichierTaches()) {
        if (echec)
            *echec = true;
        return formatEntry(c.company, texte, QLatin1Char(' '));
    }
    QString found;
    // With a blank company nothing is searched or written: the result is empty and echec stays
    // false.
    if (!c.company.trimmed().isEmpty()) {
        const QString entry = formatEntry(c.company, texte, s.letter);
        const QString ignored = c.options.entryToIgnore.isEmpty()
            ? QString()
            : formatEntry(c.company, c.options.entryToIgnore, s.letter);
        // Stays -1 when there are no patterns, as findMatch then returns at once; writeInFreeSlot
        // takes that as the order to look for a slot itself.
        qint64 freeSlot = -1;
        found = s.findMatch(buildPatterns(c.company, entry, motifs), c.options, ignored, &freeSlot);
        // Search and write share one hold of the file lock, so two workstations cannot both find
        // no conflict and both register. An empty text makes the call a pure search.
        if (found.isEmpty() && !texte.isEmpty())
            s.writeInFreeSlot(entry, freeSlot);
    }
    DeverrouilleFichierTaches();
    return found;
}

QString AutrePosteDossierOuvert()
{
    TaskFileContext& c = taskContext();
    if (!c.active().isOpen())
        return QString();
    // Its own company-open entry is not another workstation's.
    const QString saved = c.options.entryToIgnore;
    // The work text "-1" is both the pattern and the entry to ignore. The ignored one is formatted
    // with this workstation's letter, so the same entry under another letter still matches. The
    // option is shared state and is put back after the search.
    c.options.entryToIgnore = QStringLiteral("-1");
    const QString found = InscritTache(QString(), QStringLiteral("-1"));
    c.options.entryToIgnore = saved;
    return found;
}

bool RetireTache(const QString& texte)
{
    return RetireTaches({texte});
}

bool RetireTaches(const QStringList& textes)
{
    TaskFileContext& c = taskContext();
    if (!AttendFichierTaches())
        return false;
    QStringList entries;
    for (const QString& texte : textes)
        entries << formatEntry(c.company, texte, c.active().letter);
    // The entries carry this workstation's letter, so equal work of another one is not removed.
    // The true below means that the lock was had, not that an entry was found.
    c.active().blankFirstEqual(entries);
    DeverrouilleFichierTaches();
    return true;
}

bool EffaceTachesPoste()
{
    TaskFileSession& s = taskContext().active();
    if (!AttendFichierTaches())
        return false;
    s.blankEntriesOf(s.letter);
    DeverrouilleFichierTaches();
    return true;
}

void DecoupeEntreeTache(const QString& entree, QString& code, QString& travail, QString& lettre,
                        QString& utilisateur)
{
    const SplitEntry e = splitEntry(entree);
    code = e.company;
    travail = e.workText;
    lettre = e.letter;
    // The entry holds only the letter; the name comes from the user log. A blank-lettered entry
    // has no user.
    utilisateur = lettre.isEmpty() ? QString() : LitUtilisateurPoste(lettre);
}

void DefinitDossierTaches(const QString& code)
{
    TaskFileContext& c = taskContext();
    c.company = padOrCut(code, kCompanyLength);
    const QString open = QDir(errors::companyFolder()).dirName();
    // Only the last folder name counts, in either case: a company folder ending in "abc" is the
    // open company for code "ABC".
    c.companyIsOpenCompany = !errors::companyFolder().isEmpty()
        && open.compare(code.trimmed(), Qt::CaseInsensitive) == 0;
}

void DonneFichierTaches(qint64& debut, int& handle)
{
    TaskFileSession& s = taskContext().active();
    debut = s.entryStart;
    handle = s.handle();
}

bool InscritUtilisateur(int nombrePostes)
{
    TaskFileContext& c = taskContext();
    TaskFileSession& s = c.active();
    if (!AttendFichierTaches())
        return false;
    QChar kept;
    bool otherRunning = false;
    // Workstation i holds byte i + 1, so the probe finds a free letter and shows whether anyone
    // else runs. With byte 2 held and byte 3 free, kept becomes 64 + 2 = 'B' and the loop stops,
    // both answers being known. When nobody else runs, all bytes are tried and the surplus locks
    // are released at once.
    for (int i = 1; i <= nombrePostes; ++i) {
        const int answer = s.tryLock(i + 1);
        if (answer == files::TaskLockGranted) {
            if (kept.isNull())
                kept = QChar(64 + i);
            else
                s.unlock(i + 1);
        } else if (answer == files::TaskLockHeld) {
            otherRunning = true;
        } else {
            // Letter and file lock are given back before the message, so that an open message box
            // does not hold up the other workstations.
            if (!kept.isNull())
                s.unlock(kept.unicode() - 'A' + 2);
            DeverrouilleFichierTaches();
            showLockError(answer);
            return false;
        }
        if (!kept.isNull() && otherRunning)
            break;
    }
    // The file lock is still held here, so no other workstation can get through this function
    // while the leftovers are wiped.
    if (!otherRunning) {
        // Entries and user log left by runs that ended badly.
        s.blankUsedBlocks();
        // The user log belongs to the own directory, whereas in other-folder mode the bytes just
        // probed are those of another file and say nothing about it.
        if (!c.otherMode && !c.directory.isEmpty())
            QFile::remove(QDir(c.directory).filePath(QString::fromLatin1(taskfile::kUserLogName)));
    }
    s.letter = kept;
    DeverrouilleFichierTaches();
    return !kept.isNull();
}

void DesinscritUtilisateur()
{
    // Has to run before FermeFichierTaches clears the letter of the own session; without a letter
    // there is no record to blank.
    const QChar letter = taskContext().own.letter;
    if (!letter.isNull())
        taskfile::writeUserLog(letter, QString());
}

void setOtherFolderMode(bool actif, const QString& repertoire)
{
    TaskFileContext& c = taskContext();
    // Only changes which session and directory the context gives as active; neither session is
    // opened or closed here.
    c.otherMode = actif;
    if (actif)
        c.otherDirectory = repertoire;
}
