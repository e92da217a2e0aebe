#pragma once

#include "platform/ctl/Forward.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class DirListBox;
class DriveListBox;
class FileListBox;
class QLabel;

// Lets the user pick a file (file mode) or a folder on any drive; the
// caller waits, disabled, until the user validates or leaves.
class frmSeekFile : public QWidget {
    Q_OBJECT
public:
    explicit frmSeekFile(QWidget* parent = nullptr);
    ~frmSeekFile() override;

    // The chosen file's full path (file mode) or the chosen folder; empty
    // when the user left or an error stopped the dialog. Answered by the
    // test responder when one is installed.
    static QString Recherche(QWidget* caller, bool fileMode, const QString& startPath,
                             const QString& title = QString());

    DriveListBox* Drives = nullptr;
    DirListBox* Chemin = nullptr;
    FileListBox* Fichier = nullptr;
    ctl::StdSais* Saisie = nullptr;
    ctl::StdLabel* Repertoire = nullptr;
    QVector<QLabel*> Texte;        // "Lecteurs:", "Fichier :", "Répertoire:"
    QVector<ctl::StdBout*> Bouton; // 0 "&Quitter;Ech", 1 "&Valider;F2"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QString run(QWidget* caller, bool fileMode, const QString& startPath, const QString& title);
    void prepare(bool fileMode, const QString& startPath);
    QString result() const;
    void open(QWidget* caller);
    void release();

    void Bouton_Click(int index);
    void Saisie_Change();
    void Chemin_Change();
    void Drives_Change();
    void validateFromFileList();
    bool formKeyDown(QKeyEvent* e);

    QPointer<QWidget> m_caller;
    bool m_fileMode = true;
    bool m_done = false;
    bool m_validated = false;
    bool m_inDriveChange = false;
    bool m_released = false;
};
