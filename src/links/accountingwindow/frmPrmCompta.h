#pragma once

#include "core/forms/SingleInstance.h"
#include "dialogs/settingsheet/SettingsSheet.h"
#include "links/accounting/ParametresCompta.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"

#include <array>

class QLabel;

// "Paramétrage Comptabilité": which accounting program receives the
// entries, where its files live, the dossier, and the default journals and
// accounts (`DefSteCompta`). One instance; the work 21 is registered while
// it is open.
class frmPrmCompta : public forms::SettingsSheet, public lists::ListOwner, public forms::SingleInstance<frmPrmCompta> {
    Q_OBJECT
public:
    explicit frmPrmCompta(QWidget* parent = nullptr);

    // Checks the right, loads the row and checks the link; false when
    // refused or failed (the window is then closed).
    bool Charge();
    void Bouton_Click(int index);

    // Asks for the folder of an accounting edition; the accounting product
    // becomes `NomCompta` only when its executable stands in the folder
    // chosen. True when it does.
    bool InvocationRechercheExe(const QString& NomCompta = QStringLiteral("RURUVEVI"));

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }

    // 0 program, 13 folder, 1 dossier, 2 and 3 purchases and sales
    // journals, 4 to 12 accounts.
    std::array<ctl::StdSais*, 14> Saisie{};
    // 0 "&Quitter", 1 "&Valider", 2 "&Parcourir".
    std::array<ctl::StdBout*, 3> Bouton{};
    // Names of the purchases and sales journals.
    std::array<QLabel*, 2> NomJournal{};
    QLabel* LibelleRepertoire = nullptr;
    QLabel* LibelleDossier = nullptr;
    QLabel* DernierTransfert = nullptr;
    ctl::StdCoche* LienCpt = nullptr;

    // The program code of the choice shown: "A", "E", "P", "S" or "F".
    QString typeLogiciel() const;
    bool lienActif() const { return lienActif_; }

protected:
    bool ownKey(QKeyEvent* e, int key) override;
    void release() override;

private:
    void build();
    void fill();
    void save();
    void softwareChanged();
    void folderChanged();
    void checkLink();
    void setSearchFormats();
    void checkJournals();
    bool checkJournal(int index);
    void search(int index);
    void chooseDossier();
    void browse();
    // Says so when the path would not fit the field that stores it.
    bool folderTooLong(const QString& folder);
    void fieldEntered(int index);
    void fieldLeft(int index);
    bool accountLeft(int index);
    void restore(int index);

    accounting::SessionCompta session_;
    accounting::ParametresCompta loaded_;
    std::array<QString, 14> former_{};
    int focused_ = 0;
    bool lienActif_ = false;
};
