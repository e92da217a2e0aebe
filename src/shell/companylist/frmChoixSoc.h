#pragma once

#include "platform/ctl/Forward.h"

#include <QDialog>
#include <QVector>

class QListWidget;
class QListWidgetItem;

// The company list "Liste des dossiers": open, create or delete a company.
// It closes itself once a company is open, or when cancelled.
class frmChoixSoc : public QDialog {
    Q_OBJECT
public:
    explicit frmChoixSoc(QWidget* parent = nullptr);
    ~frmChoixSoc() override;

    // The loading steps; false when the right to the list is refused (the
    // form is then closed).
    bool Charge();
    // The user chose to reorganise a company that failed to open: the main
    // window runs the reorganisation once the list is gone.
    bool reorganisationAsked() const { return m_reorganise; }

    QListWidget* LstSoc = nullptr;
    // 0 leave, 1 open, 2 create, 3 delete.
    QVector<ctl::StdBout*> Bouton;

signals:
    // The main window replays this key sequence (empty: its default one).
    void ouvreMenu(const QString& touches);
    // Cancelled with no company open: the program ends.
    void quitProgram();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Bouton_Click(int index);
    void fillList();
    void selectLast();
    void LibelleBoutonQuitter();
    void leave();
    void confirm();
    void cree();
    void deleteSelected();
    // Before the open company closes: false when a window stays open.
    bool closeCompanyWindows();
    void unload();
    QString selectedFolder() const;

    bool m_creation = false;
    bool m_unloaded = false;
    bool m_busy = false;
    bool m_reorganise = false;
};
