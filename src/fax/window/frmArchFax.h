#pragma once

#include "platform/ctl/Forward.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;
class QRadioButton;
class frmFax;

// "Archive ": moves the old lines of the send journal into an archive
// file, or loads an archive file back for the manager's journal tab.
class frmArchFax : public QWidget {
    Q_OBJECT
public:
    explicit frmArchFax(frmFax* manager);

    // Shown over the manager.
    void Ouvre();
    void Bouton_Click(int index);
    // The file dialog of "Voir archive".
    void chooseFile();

    std::array<QRadioButton*, 2> Arch{}; // "Voir archive", "Archiver ..."
    std::array<ctl::StdSais*, 2> Saisie{}; // archive file, days
    QLabel* Jours = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{}; // "&Quitter", "&Valider"

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showOption();
    void archive();
    void load();

    QPointer<frmFax> manager_;
};
