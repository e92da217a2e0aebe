#pragma once

#include "documents/batchwindow/BatchWindowFrame.h"
#include "estimate_tools/estimateupdate/UpdateOptions.h"
#include "platform/ctl/Forward.h"

#include <array>

// Brings the prices and the VAT of one estimate, of the estimates marked in
// the estimate list, or of all of them up to date, and reports their totals
// before and after.
class frmDevisActua : public documents::BatchWindowFrame {
    Q_OBJECT
public:
    explicit frmDevisActua(QWidget* parent = nullptr);

    // None when the window cannot open.
    static frmDevisActua* Actualisation(QWidget* parent);

    void Bouton_Click(int Index);
    lists::frmZUVListe* listeDevis() const { return documentList(); }
    estimateupdate::Options options() const;

    ctl::StdCoche* Tarifs = nullptr;
    ctl::StdCoche* Tva = nullptr;
    std::array<ctl::StdSais*, 2> OptionTarifs{}; // "Recalcul du P.V.", "M.A.J. sous-traitance"
    std::array<ctl::StdSais*, 4> OptionTva{};    // company rates, library codes, one code, accounts
    ctl::StdSais* CodeTva = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

private:
    bool charge();
    void build();
    ctl::StdSais* yesNo(const QString& name);
    void appliqueRegles();
    void valide();
    void lance(const estimateupdate::Options& o, const documents::BatchChoice& choix);

    bool applying_ = false;
};
