#pragma once

#include "core/forms/SingleInstance.h"
#include "core/forms/ToolWindow.h"
#include "platform/ctl/Forward.h"

#include <QString>

#include <array>
#include <functional>

class QLabel;

// "Paramétrage Financier": whether the company is linked with the finance
// program, the finance dossier it shares, and whether it is that dossier's
// master (`DefSteFinancier`). One instance; work 76 is registered while it
// is open. The finance dossier itself is opened, renamed or deleted as the
// fields change, as the finance program expects.
class frmPrmFinancier : public forms::ToolWindow, public forms::SingleInstance<frmPrmFinancier> {
    Q_OBJECT
public:
    explicit frmPrmFinancier(QWidget* parent = nullptr);
    ~frmPrmFinancier() override;

    // Checks the right, loads the row and opens its dossier; false when
    // refused or failed (the window is then closed).
    bool Charge();
    void Bouton_Click(int index);

    // Lets the user locate the finance program; true when the folder chosen
    // holds one of its executables, whose product becomes the link's.
    bool InvocationRechercheExe();
    // Starts the transfer of the company's due dates and payments into the
    // dossier when one is open and has a database.
    void ConversionFinanciere(bool demande);

    // 0 "Lien financier:", 1 "Maitre / Financier:".
    std::array<ctl::StdCoche*, 2> Coche{};
    ctl::StdSais* Saisie = nullptr;
    QLabel* LienFin = nullptr;
    // 0 "&Quitter", 1 "&Valider", 2 "&Transférer les données".
    std::array<ctl::StdBout*, 3> Bouton{};

    // The transfer window, plugged in by its subsystem.
    using Conversion = std::function<void(QWidget* parent, const QString& nomDb, bool demande)>;
    static void setConversion(Conversion conversion);

protected:
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

private:
    void build();
    void linkToggled();
    void masterToggled();
    void dossierLeft();
    void openDossier(const QString& code);
    void showState();
    bool checkBeforeSaving();
    void save();
    void quit();
    void restoreStoredLink();

    bool storedLien_ = false;
    QString storedDossier_;
    QString former_;
    bool updating_ = false;
    bool workRegistered_ = false;
};
