#pragma once

#include "parties/recordwindow/FicheCompteTiers.h"
#include "parties/records/Devise.h"

#include <array>

class QLabel;

// The customer record form: address, account, payment mode, bank details,
// credit ceiling, and the turnover and balance recomputed on demand, each
// amount kept in the customer's currency and in the other one.
class frmClient : public FicheCompteTiers {
    Q_OBJECT
public:
    explicit frmClient(QWidget* parent = nullptr);

    // The customers list in a list mode, owned by a new form that goes with it.
    static void OuvreListe(QWidget* parent, const QString& mode);

    // Index 22 the turnover, 23 the balance.
    void RecalculeMontants(int Index);

    std::array<QLabel*, 24> Label{};

    static constexpr int kCode = 0, kCivilite = 1, kNom = 2, kCP = 5, kVille = 6, kCompte = 11, kModeReg = 12,
                         kEuro = 13, kPlafond = 14, kBanque = 16, kGuichet = 17, kCompteBanque = 18, kCle = 19,
                         kInfoSuite = 21, kCA = 22, kSolde = 23;

protected:
    bool chargeTables() override;
    void videFiche() override;
    void proposeCode(const QString& code) override;
    void afficheFiche(dao::Recordset* rs) override;
    bool verifieFiche() override;
    void ecritFiche(dao::Recordset* rs) override;
    bool quitteChamp(int index) override;
    void recherche(int index, bool shift) override;
    QString fieldStatusText(int index) const override;
    bool toucheFiche(int key, int shift) override;

private:
    void build();
    bool enEuro() const;
    void AfficheMonnaieClient();
    void SignaleDepassement();
    void afficheMontants();
    void conserveMontant(int index);
    bool changeMonnaie();
    bool verifieCleSaisie();
    void normaliseRib();

    MontantDevise plafond_;
    MontantDevise ca_;
    MontantDevise solde_;
    double caCharge_ = 0;
    double soldeCharge_ = 0;
};
