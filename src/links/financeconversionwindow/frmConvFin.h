#pragma once

#include "core/forms/ToolWindow.h"
#include "links/financeconversion/FinanceConversion.h"
#include "platform/ctl/Forward.h"

#include <QString>

#include <array>
#include <memory>

class QLabel;
class QProgressBar;

// "Transfert vers ZuvKyb Financier": which of the company's own finance
// tables go into the finance dossier, the run, and what each row gave.
class frmConvFin : public forms::ToolWindow {
    Q_OBJECT
public:
    frmConvFin(std::unique_ptr<dao::Database> dossier, QWidget* parent = nullptr);
    ~frmConvFin() override;

    // Opens the dossier's database at `nomDb` and, when the company has
    // finance data, the window over `parent`. Offered (`propose`) rather than
    // asked for, it first asks whether to go there, and says nothing when
    // there is nothing to transfer. The window, or none.
    static frmConvFin* VerifTransfert(QWidget* parent, const QString& nomDb, bool propose);

    // False, after saying why, when the rows ticked cannot be transferred or
    // the user does not confirm.
    bool TestOk();
    void Bouton_Click(int index);

    std::array<ctl::StdCoche*, 4> Coche{};
    // The counts of each row once run: copied, and not transferred.
    std::array<QLabel*, 4> Copies{};
    std::array<QLabel*, 4> NonTransferes{};
    // 0 "&Valider", 1 "&Quitter" ("&Arrêter" while running).
    std::array<ctl::StdBout*, 2> Bouton{};
    QProgressBar* Progression = nullptr;

    const financeconversion::Resultat& resultat() const { return resultat_; }

protected:
    void release() override;

private:
    void build();
    void run();
    bool avance(int ligne, int fait);

    std::unique_ptr<dao::Database> dossier_;
    financeconversion::Resultat resultat_;
    bool running_ = false;
    bool stop_ = false;
    int currentRow_ = -1;
};
