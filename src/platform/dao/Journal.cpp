#include "platform/dao/Journal.h"

#include "platform/dao/Engine.h"
#include "platform/files/CaseResolver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <utime.h>

namespace dao {

namespace {

// f_type of statfs, from linux/magic.h (not every header ships them all).
constexpr unsigned long kNetworkKinds[] = {
    0x6969,     // NFS
    0x517B,     // SMB
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2
    0x01021997, // 9P
    0x5346414F, // AFS
    0x6B414653, // kAFS
    0x73757245, // Coda
    0x00C36400, // Ceph
    0x564C,     // NCP
};
constexpr unsigned long kFuse = 0x65735546;

// FUSE file systems that reach another computer.
const char* const kNetworkFuse[] = {"sshfs", "rclone", "s3fs", "gcsfuse", "curlftpfs", "glusterfs",
                                    "ceph-fuse", "smbnetfs", "davfs", "davfs2", "mfs", "juicefs",
                                    "afpfs", "afpfs-ng", "lizardfs", "goofys"};

struct ProbeSlot {
    QMutex mutex;
    std::function<bool(const QString&)> probe;
};

ProbeSlot& probeSlot()
{
    static ProbeSlot slot;
    return slot;
}

// Mount points write a space, tab, newline or backslash as \ and three octal digits.
QString unescapeMountPoint(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QString::fromUtf8(out);
}

bool under(const QString& path, const QString& mountPoint)
{
    if (mountPoint == QLatin1String("/"))
        return true;
    return path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

QString markIn(const QString& folder)
{
    // The folder may come from Windows, the mark's name in any case.
    return files::resolveCase(folder + QLatin1Char('/') + QLatin1String(kNetworkMarkName));
}

} // namespace

void SetNetworkFolderProbe(std::function<bool(const QString& folder)> probe)
{
    ProbeSlot& slot = probeSlot();
    QMutexLocker lock(&slot.mutex);
    slot.probe = std::move(probe);
}

bool IsNetworkFolder(const QString& folder)
{
    std::function<bool(const QString&)> probe;
    {
        ProbeSlot& slot = probeSlot();
        QMutexLocker lock(&slot.mutex);
        probe = slot.probe;
    }
    return probe ? probe(folder) : detail::onNetworkFileSystem(folder);
}

bool HasNetworkMark(const QString& folder)
{
    return QFileInfo::exists(markIn(folder));
}

bool IsNetworkMark(const QString& name)
{
    return name.compare(QLatin1String(kNetworkMarkName), Qt::CaseInsensitive) == 0;
}

namespace detail {

bool networkFuseMount(const QByteArray& mountinfo, const QString& path)
{
    // Fields: id parent major:minor root mount-point options [optional...] - type source super-options.
    QString best;
    QByteArray bestType;
    for (const QByteArray& line : mountinfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 0 || dash + 1 >= fields.size())
            continue;
        const QString mountPoint = unescapeMountPoint(fields[4]);
        if (!under(path, mountPoint) || mountPoint.size() < best.size())
            continue;
        best = mountPoint;
        bestType = fields[dash + 1];
    }
    if (!bestType.startsWith("fuse."))
        return false;
    const QByteArray subtype = bestType.mid(5);
    for (const char* kind : kNetworkFuse)
        if (subtype == kind)
            return true;
    return false;
}

bool onNetworkFileSystem(const QString& folder)
{
    // A mount's kind is asked once while it stays mounted: a folder is
    // looked at for every file opened in it, a round trip each over the
    // network, and finding a FUSE folder's real path looks at every folder
    // above it. The mount is told by its number and its device's, which a
    // mount made later does not take both of.
    const QByteArray path = QFile::encodeName(folder);
    struct statx where = {};
    const bool told = statx(AT_FDCWD, path.constData(), 0, STATX_MNT_ID, &where) == 0
                      && (where.stx_mask & STATX_MNT_ID);
    const QByteArray mount = told ? QByteArray::number(quint64(where.stx_mnt_id)) + ':'
                                        + QByteArray::number(where.stx_dev_major) + ':'
                                        + QByteArray::number(where.stx_dev_minor)
                                  : QByteArray();
    static QMutex knownLock;
    static QHash<QByteArray, bool> known;
    if (told) {
        const QMutexLocker lock(&knownLock);
        if (const auto it = known.constFind(mount); it != known.cend())
            return *it;
    }
    const auto kindOf = [&]() {
        struct statfs info = {};
        if (statfs(path.constData(), &info) != 0)
            return false;
        const auto kind = static_cast<unsigned long>(static_cast<unsigned int>(info.f_type));
        for (unsigned long network : kNetworkKinds)
            if (kind == network)
                return true;
        if (kind != kFuse)
            return false;
        QFile mounts(QStringLiteral("/proc/self/mountinfo"));
        if (!mounts.open(QIODevice::ReadOnly))
            return false;
        return networkFuseMount(mounts.readAll(), QFileInfo(folder).canonicalFilePath());
    };
    const bool network = kindOf();
    if (told) {
        const QMutexLocker lock(&knownLock);
        known.insert(mount, network);
    }
    return network;
}

bool rollbackJournalForced()
{
    return qEnvironmentVariableIntValue("VELMAROT_ROLLBACK_JOURNAL") == 1;
}

bool rollbackJournalFor(const QString& databasePath)
{
    return rollbackJournalForced() || rollbackJournalToRead(databasePath);
}

bool onlyRollbackJournalFor(const QString& databasePath)
{
    return rollbackJournalForced() || IsNetworkFolder(QFileInfo(databasePath).absolutePath());
}

bool rollbackJournalToRead(const QString& databasePath)
{
    const QString folder = QFileInfo(databasePath).absolutePath();
    if (IsNetworkFolder(folder)) {
        leaveNetworkMark(folder);
        return true;
    }
    return HasNetworkMark(folder);
}

void leaveNetworkMark(const QString& folder)
{
    const QString existing = markIn(folder);
    if (QFileInfo::exists(existing)) {
        // Dated now: the network was seen today.
        ::utime(QFile::encodeName(existing).constData(), nullptr);
        return;
    }
    QFile mark(folder + QLatin1Char('/') + QLatin1String(kNetworkMarkName));
    // Two workstations may leave it at once: the first one's stays.
    if (!mark.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    mark.write(QStringLiteral("Dossier ouvert par le réseau depuis le poste '%1' le %2.\n"
                              "Tant que ce fichier est là, chaque poste ouvre les bases de ce dossier"
                              " avec un journal de restauration.\n")
                   .arg(WorkstationName(), QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")))
                   .toUtf8());
}

bool networkMarkOutlived(const QString& folder)
{
    const QFileInfo mark(markIn(folder));
    return mark.exists()
        && mark.lastModified().addDays(kNetworkMarkLifetimeDays) < QDateTime::currentDateTime();
}

void removeNetworkMark(const QString& folder)
{
    QFile::remove(markIn(folder));
}

} // namespace detail

} // namespace dao
