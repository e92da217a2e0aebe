/*
 * Lists the files of one folder that match a set of patterns. Changing the path or the pattern
 * rebuilds the whole list at once through refresh, which drops the previous selection. Enter is
 * turned into a signal instead of reaching the base list.
 */
#include "dialogs/filesearch/FileListBox.h"

#include <QKeyEvent>

#include "platform/files/Listing.h"

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileListBox::setPath(const QString& path)
{
    m_path = path;
    refresh();
}

void FileListBox::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    refresh();
}

void FileListBox::refresh()
{
    clear();
    // Without a folder the list stays empty, so a pattern can be set before the path.
    if (m_path.isEmpty())
        return;
    const QString folder = m_path.endsWith(QLatin1Char('/')) ? m_path : m_path + QLatin1Char('/');
    QStringList names;
    for (const QString& one : m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // A file matching several patterns is listed once: with "*.txt; a*", a.txt comes from
        // both, and the trim removes the space before the second.
        for (const QString& name : files::listDirectory(folder + one.trimmed()))
            if (!names.contains(name))
                names << name;
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    addItems(names);
}

QString FileListBox::selectedFile() const
{
    // Single selection mode means there is at most one item here.
    const QList<QListWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

bool FileListBox::selectName(const QString& name)
{
    for (int i = 0; i < count(); ++i) {
        if (item(i)->text().toUpper() == name.toUpper()) {
            setCurrentRow(i);
            item(i)->setSelected(true);
            return true;
        }
    }
    return false;
}

void FileListBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept(); // swallowed: the form decides what Enter does here
        emit enterPressed();
        return;
    }
    QListWidget::keyPressEvent(e);
}
