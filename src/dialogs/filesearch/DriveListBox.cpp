/*
 * Offers mounted volumes and the home folder as drives, and maps a path to the one that holds it.
 * The combo's entries are themselves the list of known roots: setDrive reads them back, lets
 * driveOf pick one and selects it. Index changes are passed on as Change, except while setDrives
 * refills the list.
 */
#include "dialogs/filesearch/DriveListBox.h"

#include <QDir>
#include <QStorageInfo>

namespace {

bool pseudoFileSystem(const QString& root)
{
    // The added slash keeps a prefix from matching a longer name: /dev/shm is left out,
    // /development is kept.
    for (const char* prefix : {"/proc", "/sys", "/dev", "/run/user", "/snap", "/boot"})
        if (root == QLatin1String(prefix) || root.startsWith(QLatin1String(prefix) + QLatin1Char('/')))
            return true;
    return false;
}

} // namespace

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent)
{
    setDrives(availableDrives());
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit Change(); });
}

QStringList DriveListBox::availableDrives()
{
    QStringList roots;
    const auto volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& volume : volumes) {
        const QString root = volume.rootPath();
        if (volume.isValid() && !pseudoFileSystem(root) && !roots.contains(root))
            roots << root;
    }
    const QString home = QDir::homePath();
    if (!roots.contains(home))
        roots << home;
    if (!roots.contains(QStringLiteral("/")))
        roots.prepend(QStringLiteral("/"));
    roots.sort();
    return roots;
}

QString DriveListBox::driveOf(const QString& path, const QStringList& drives)
{
    QString best;
    for (const QString& root : drives) {
        const bool inside = path == root || root == QLatin1String("/")
            || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
        // The longest match wins because roots nest: with /, /home and /home/anna, the path
        // /home/anna/x gives /home/anna, while /home/anna2/x gives /home.
        if (inside && root.size() > best.size())
            best = root;
    }
    return best.isEmpty() ? QStringLiteral("/") : best;
}

QString DriveListBox::Drive() const { return currentText(); }

QStringList DriveListBox::roots() const
{
    QStringList all;
    for (int i = 0; i < count(); ++i)
        all << itemText(i);
    return all;
}

void DriveListBox::setDrive(const QString& path)
{
    const QString root = driveOf(path, roots());
    int index = findText(root);
    // driveOf returns an offered root or "/", so "/" is the only entry that can be added here.
    if (index < 0) {
        addItem(root);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

void DriveListBox::setDrives(const QStringList& roots)
{
    // Clearing and refilling moves the current index; with signals blocked no Change goes out, so
    // callers must read Drive themselves afterwards.
    const QSignalBlocker quiet(this);
    clear();
    addItems(roots);
}
