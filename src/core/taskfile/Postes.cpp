/*
 * Finds out who this workstation is and records it for the others. InscritPoste reads the identity
 * from the identity file or the command line, checks it against the other records of the user log
 * and passes it to AjoutePoste, which gets a number from the shared settings and then fills the
 * task context and the log. The log record is chosen by the letter of the own session, so a letter
 * has to be held by then, or the log write is skipped.
 */
#include "core/taskfile/Postes.h"
#include "core/taskfile/IdentityNumber.h"

#include "platform/files/Paths.h"
#include "core/errors/WriteFailure.h"
#include "platform/files/WholeFile.h"

#include "core/errors/ErrorHooks.h"
#include "core/messages/AfficheMessage.h"
#include "core/taskfile/TaskContext.h"
#include "platform/files/TextCodec.h"
#include "core/settings/Parametres.h"
#include "core/settings/SharedKeyChoice.h"

#include <QDir>
#include <QFile>

namespace {

const QString kNetwork = QStringLiteral("Réseau");
constexpr int kLastNumber = 60;

QString numberKey(int n)
{
    // Two digits with a leading zero: 7 gives "07", 60 gives "60".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString networkValue(const QString& key)
{
    return LitParametre(kNetwork, key);
}

QString userLogPath()
{
    // The own data directory is used even in other-folder mode. When none is set the path is
    // empty, writeUserLog returns early and the readers fail to open the file.
    const QString dir = taskContext().directory;
    return dir.isEmpty() ? QString()
                         : files::nativePath(files::folderText(dir) + QString::fromLatin1(taskfile::kUserLogName));
}

int recordOf(const QString& letter)
{
    if (letter.isEmpty())
        return 0;
    // Records count from 1: "A" or "a" gives 1, "C" gives 3. A character below 'A', the null one
    // included, gives 0, which callers take as no record.
    const int n = letter.at(0).toUpper().unicode() - 'A' + 1;
    return n >= 1 ? n : 0;
}

QString readUserRecord(QFile& f, int record)
{
    if (!f.seek(qint64(record - 1) * taskfile::kUserRecordLength))
        return QString();
    // Zero bytes, left where the file was extended over unwritten records, are dropped before the
    // trim, so such a record reads as empty.
    return files::fromWindows1252(f.read(taskfile::kUserRecordLength)).remove(QChar(0)).trimmed();
}

bool refuseUsedIdentity(const QString& identity)
{
    AfficheMessage(QStringLiteral("i#L'identifiant \"") + identity
                       + QStringLiteral("\" est déjà@utilisé sur un autre poste."),
                   QStringLiteral("Identification Ordinateur"));
    // The chooser's answer becomes the result of InscritPoste; it is false while no chooser is
    // installed.
    return taskfile::chooseAnotherIdentity();
}

} // namespace

namespace taskfile {

void writeUserLog(QChar letter, const QString& identity)
{
    const int record = recordOf(QString(letter));
    const QString path = userLogPath();
    if (record == 0 || path.isEmpty())
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return;
    // Record 3 starts at (3 - 1) * 20 = byte 40.
    const qint64 at = qint64(record - 1) * kUserRecordLength;
    if (f.size() < at)
        f.resize(at); // records in between read as free
    f.seek(at);
    // Cut and padded to the full 20 characters, so that a short identity covers all of a longer
    // former one and the next record is not touched. An empty identity writes 20 spaces, which
    // read back as a free record.
    f.write(files::toWindows1252(identity.left(kUserRecordLength).leftJustified(kUserRecordLength)));
}

} // namespace taskfile

QString LitUtilisateurPoste(const QString& lettre)
{
    const int record = recordOf(lettre);
    QFile f(userLogPath());
    if (record == 0 || !f.open(QIODevice::ReadOnly))
        return QString();
    return readUserRecord(f, record);
}

bool IdentifiantPosteUtilise(const QString& identifiant)
{
    QFile f(userLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString wanted = identifiant.trimmed();
    // The division drops an incomplete last record: 50 bytes count as 2.
    const int records = int(f.size() / taskfile::kUserRecordLength);
    // This workstation's own record, left behind by a crash, is no other
    // workstation.
    const int own = recordOf(QString(taskContext().own.letter));
    for (int r = 1; r <= records; ++r) {
        if (r == own)
            continue;
        const QString held = readUserRecord(f, r);
        if (!held.isEmpty() && held == wanted)
            return true;
    }
    return false;
}

QString NumeroPoste(const QString& identifiant)
{
    const QString wanted = identifiant.trimmed();
    for (int n = 0; n <= kLastNumber; ++n) {
        const QString key = numberKey(n);
        // The test on wanted keeps an empty identity from matching the first unused key.
        if (networkValue(key).trimmed().compare(wanted, Qt::CaseInsensitive) == 0 && !wanted.isEmpty())
            return key;
    }
    return QString();
}

QString PremierPosteLibre()
{
    // The number is only looked up, not reserved. numberIdentity makes its own choice while it
    // writes.
    for (int n = 0; n <= kLastNumber; ++n)
        if (networkValue(numberKey(n)).isEmpty())
            return numberKey(n);
    return QString();
}

QString numberIdentity(const QString& identifiant)
{
    // An identity that already has its key returns here, without a write to the shared settings.
    const QString known = NumeroPoste(identifiant);
    if (!known.isEmpty())
        return known;
    // Looked for again under the file's lock: workstations starting
    // together would otherwise each take the same free number.
    const QString wanted = identifiant.trimmed();
    return writeChosenSharedKey(kNetwork, identifiant, [&](const std::function<QString(const QString&)>& lit) {
        QString free;
        // The loop goes on past the first free key, because the identity may stand further on:
        // with "02" empty and the identity under "05", the answer is "05" and not "02".
        for (int n = 0; n <= kLastNumber; ++n) {
            const QString held = lit(numberKey(n)).trimmed();
            if (!wanted.isEmpty() && held.compare(wanted, Qt::CaseInsensitive) == 0)
                return numberKey(n);
            if (free.isEmpty() && held.isEmpty())
                free = numberKey(n);
        }
        return free;
    });
}

bool AjoutePoste(const QString& identifiant)
{
    // The number comes first: when none is left, neither the context nor the user log is changed.
    const QString key = numberIdentity(identifiant);
    if (key.isEmpty())
        return false;
    TaskFileContext& c = taskContext();
    c.workstationNumber = key;
    c.identity = identifiant;
    taskfile::writeUserLog(c.own.letter, identifiant);
    return true;
}

bool LitIdentifiantPoste(QString& identifiant)
{
    identifiant.clear();
    QFile f(taskfile::identityFilePath());
    if (f.open(QIODevice::ReadOnly))
        identifiant = files::decodeOwnText(f.readLine()).trimmed();
    if (identifiant.isEmpty()) {
        const QString line = errors::commandLine().join(QLatin1Char(' ')).toUpper();
        // The value runs up to the next slash, so "/ut:Poste 2 /x" gives "POSTE 2". Upper-casing
        // the whole line lets the switch match in either case, and the identity comes out in
        // capitals too.
        const qsizetype at = line.indexOf(QLatin1String("/UT:"));
        if (at >= 0) {
            QString value = line.mid(at + 4);
            const qsizetype next = value.indexOf(QLatin1Char('/'));
            if (next >= 0)
                value = value.left(next);
            identifiant = value.trimmed();
        }
    }
    return !identifiant.isEmpty();
}

void EcritIdentifiantPoste(const QString& identifiant)
{
    // Whole or not at all: a full disk must not leave the workstation nameless.
    const QString path = taskfile::identityFilePath();
    AfficheEchecEcriture(path, files::replaceWholeFile(path, (identifiant + QStringLiteral("\r\n")).toUtf8()));
}

bool InscritPoste(bool verifieUtilise, bool inscrit)
{
    TaskFileContext& c = taskContext();
    QString identity;
    if (!LitIdentifiantPoste(identity)) {
        // A computer without an identity takes the name held under key "00", or "Poste principal"
        // when that key is empty. Number and name enter the context even when inscrit is false and
        // the answer is false.
        identity = networkValue(QStringLiteral("00"));
        if (identity.isEmpty())
            identity = QStringLiteral("Poste principal");
        c.workstationNumber = QStringLiteral("00");
        c.identity = identity;
        if (!inscrit)
            return false;
    } else if (!inscrit) {
        // Look-up only: no key and no log record is written. When the identity has no key, the
        // context keeps its former number but still takes the identity.
        const QString number = NumeroPoste(identity);
        if (!number.isEmpty())
            c.workstationNumber = number;
        c.identity = identity;
        return !number.isEmpty();
    }
    // Tested before AjoutePoste, so that a refused identity gets neither a number nor a log record
    // from this call.
    if (verifieUtilise && IdentifiantPosteUtilise(identity))
        return refuseUsedIdentity(identity);
    return AjoutePoste(identity);
}

QString currentStationNumber()
{
    return taskContext().workstationNumber;
}

QString IdentifiantPoste()
{
    return taskContext().identity;
}
