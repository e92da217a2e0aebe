#pragma once

#include "platform/ctl/Forward.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;
class QListWidget;
class frmFax;

// "Annuaire": one entry of the fax address book (code, name, number),
// created or modified from the fax manager's list; during a fax mailing, the
// list of the faxes ready to send.
class frmAnnuaire : public QWidget {
    Q_OBJECT
public:
    explicit frmAnnuaire(QWidget* parent = nullptr);

    // From the manager's list ("ANNUAIRE"): 1 create, 2 modify the selected
    // entry, -1 show the entry now selected.
    void FromZUVListe(frmFax* liste, const QString& typeListe, int indexBouton);

    // The mailing display.
    void ActiveModeMail();
    void ModifMail(const QString& numero, const QString& nom);

    void Bouton_Click(int index);
    void PrecSuiv_Click(int index);

    std::array<ctl::StdSais*, 3> Saisie{}; // code, name, fax number
    std::array<ctl::StdBout*, 2> Bouton{}; // "&Quitter", "&Valider"
    std::array<ctl::StdBout*, 2> PrecSuiv{};
    QListWidget* ListEnvoi = nullptr;
    QLabel* mailCaption = nullptr;
    bool creating() const { return mode_ == 1; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setMode(int mode);
    void proposeCode();
    void showEntry(const QString& code);
    bool save();
    void clearFields();

    QPointer<frmFax> liste_;
    int mode_ = 1;
    QString previousFax_;
    QList<QWidget*> entryWidgets_;
};
