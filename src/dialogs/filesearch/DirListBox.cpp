/*
 * Shows a path as an indented tree in a flat list, each row carrying its full path as user data so
 * that the indented text is never parsed back. A double click and outside callers both go through
 * setPath, which checks the folder, stores it, rebuilds the rows and then signals the change.
 */
#include "dialogs/filesearch/DirListBox.h"

#include <QDir>
#include <QFileInfo>

#include "platform/runtime/RuntimeError.h"

namespace {

QString parentOf(const QString& path)
{
    // The empty result ends the loop in fill, which climbs parent by parent until the root is
    // passed.
    if (path == QLatin1String("/"))
        return QString();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString childPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { setPath(item->data(Qt::UserRole).toString()); });
}

void DirListBox::setPath(const QString& path)
{
    QString clean = QDir::cleanPath(path);
    const QFileInfo info(clean);
    // Checked before anything is stored, so a refused folder leaves the old path and rows in
    // place.
    if (clean.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        throw runtime::RuntimeError(76, QStringLiteral("Chemin d'accès introuvable"));
    clean = info.absoluteFilePath();
    const bool changed = clean != m_path;
    m_path = clean;
    // Rows are rebuilt even for an unchanged path, which picks up new sub-folders without emitting
    // Change.
    fill();
    if (changed)
        emit Change();
}

void DirListBox::fill()
{
    clear();
    QStringList chain;
    for (QString p = m_path; !p.isEmpty(); p = parentOf(p))
        chain.prepend(p);
    int depth = 0;
    for (const QString& folder : chain) {
        const QString name = folder == QLatin1String("/") ? folder : QFileInfo(folder).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(Qt::UserRole, folder);
        ++depth;
    }
    // Must run before the sub-folders are appended, while the last row is still the folder itself:
    // for /home/anna/docs that is row 3, and sub-folders start at row 4, indented by 8 spaces.
    setCurrentRow(count() - 1);
    m_pathRow = count() - 1;
    for (const QString& sub : subFolders()) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub, this);
        item->setData(Qt::UserRole, childPath(m_path, sub));
    }
}

QStringList DirListBox::subFolders() const
{
    QDir dir(m_path);
    return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QString DirListBox::highlighted() const
{
    const QListWidgetItem* item = currentItem();
    return item ? item->data(Qt::UserRole).toString() : m_path;
}

QString DirListBox::highlightedSubFolder() const
{
    return currentRow() > m_pathRow ? currentItem()->data(Qt::UserRole).toString() : QString();
}
