#pragma once

#include "parties/recordwindow/FicheCompteTiers.h"

#include <array>

class QLabel;

// The supplier and subcontractor record form: address, account, payment
// mode and the outstanding amount recomputed on demand, in the company's
// currency.
class frmFourni : public FicheCompteTiers {
    Q_OBJECT
public:
    explicit frmFourni(QWidget* parent = nullptr);

    // The suppliers list in a list mode, owned by a new form that goes with it.
    static void OuvreListe(QWidget* parent, const QString& mode);

    void RecalculeEncours();

    QLabel* LblMonnaie = nullptr;
    QLabel* LibelleModeReg = nullptr;

    static constexpr int kCode = 0, kCivilite = 1, kNom = 2, kCP = 5, kVille = 6, kCompte = 10, kModeReg = 11,
                         kInfoSuite = 13, kEncours = 14;

protected:
    bool chargeTables() override;
    void videFiche() override;
    void proposeCode(const QString& code) override;
    void afficheFiche(dao::Recordset* rs) override;
    void ecritFiche(dao::Recordset* rs) override;
    void recherche(int index, bool shift) override;
    QString fieldStatusText(int index) const override;

private:
    void build();
};
