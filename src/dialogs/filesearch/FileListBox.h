#pragma once

#include <QListWidget>

// The file list: the files of `Path` that match `Pattern` (several patterns
// separated by ";"), sorted without regard to case.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString Path() const { return m_path; }
    void setPath(const QString& path);
    QString Pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);

    // The selected file name; empty when none.
    QString selectedFile() const;
    // Selects the first entry equal to the name, letters compared in upper
    // case; false when there is none.
    bool selectName(const QString& name);

signals:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void refresh();

    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};
