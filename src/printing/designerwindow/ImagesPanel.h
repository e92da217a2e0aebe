#pragma once

#include "platform/ctl/Forward.h"

#include <QDialog>

class DirListBox;
class DriveListBox;
class FileListBox;
class QLabel;

// The images panel, modal: drives, folders and the pictures of the chosen
// folder, with a preview. "&Valider" (or a double click on a file) gives
// the file chosen.
class ImagesPanel : public QDialog {
    Q_OBJECT
public:
    explicit ImagesPanel(QWidget* parent = nullptr);

    // Opens on `folder`; its drive is chosen.
    void setFolder(const QString& folder);
    // The full path of the file chosen; empty when none.
    QString chosenFile() const;

    DriveListBox* drvImages = nullptr;
    DirListBox* dirImages = nullptr;
    FileListBox* filImages = nullptr;
    QLabel* picApercu = nullptr;
    ctl::StdBout* btnValider = nullptr;
    ctl::StdBout* btnAnnuler = nullptr;

private:
    void showFolder(const QString& folder);
    void preview();
    void validate();
};
