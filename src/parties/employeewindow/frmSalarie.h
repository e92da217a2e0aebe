#pragma once

#include "parties/recordwindow/FicheTiers.h"

#include <array>

class QLabel;
namespace address {
class AddressCompletion;
}

// The employee record form: a numbered employee, its address and the
// hourly costs the job-site labour follow-up reads.
class frmSalarie : public FicheTiers {
    Q_OBJECT
public:
    explicit frmSalarie(QWidget* parent = nullptr);

    // The employees list in a list mode, owned by a new form that goes with it.
    static void OuvreListe(QWidget* parent, const QString& mode);

    // A code of 0 names no employee.
    void CodeAGerer(const QVariant& Code, int Op) override;

    std::array<QLabel*, 3> LblMonnaie{};

    static constexpr int kCode = 0, kNom = 1, kCP = 4, kVille = 5, kCoutTrav = 8, kCoutAbsence = 9,
                         kCoutIntemp = 10, kInfoSuite = 12;

protected:
    bool chargeTables() override;
    QVariant cle(const QString& code) const override;
    bool codeRenseigne() const override;
    void afficheFiche(dao::Recordset* rs) override;
    void ecritFiche(dao::Recordset* rs) override;

private:
    void build();

    address::AddressCompletion* adresse_ = nullptr;
};
