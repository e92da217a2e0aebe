#pragma once

#include <QListWidget>

// The folder list: the current folder's ancestors, the folder itself, then
// its sub-folders. A double click (or the caller on Enter) opens the
// highlighted entry.
class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    QString Path() const { return m_path; }
    // Raises 76 (path not found) for a folder that cannot be listed.
    void setPath(const QString& path);

    // The highlighted entry's full path; the current path when none.
    QString highlighted() const;
    // The highlighted sub-folder's full path; empty when the highlighted
    // entry is the current folder or one of its ancestors.
    QString highlightedSubFolder() const;
    // Sub-folders of the current path, as listed.
    QStringList subFolders() const;

signals:
    void Change();

private:
    void fill();

    QString m_path;
    int m_pathRow = -1;
};
