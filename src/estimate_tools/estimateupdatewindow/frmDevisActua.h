#pragma once

#include "estimate_tools/estimateupdate/UpdateOptions.h"
#include "lists/window/ListOwner.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class ScopeField;
class frmProgression;

namespace ctl {
class StdBout;
class StdCoche;
class StdSais;
} // namespace ctl

namespace dao {
class Recordset;
}

// Brings the prices and the VAT of one estimate, of the estimates marked in
// the estimate list, or of all of them up to date, and reports their totals
// before and after.
class frmDevisActua : public QWidget, public lists::ListOwner {
    Q_OBJECT
public:
    explicit frmDevisActua(QWidget* parent = nullptr);
    ~frmDevisActua() override;

    // None when the window cannot open.
    static frmDevisActua* Actualisation(QWidget* parent);

    void Bouton_Click(int Index);
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }

    frmProgression* progression() const;
    lists::frmZUVListe* listeDevis() const;
    estimateupdate::Options options() const;

    ctl::StdSais* Code = nullptr;
    QLabel* Libelle = nullptr;
    QLabel* TxtTous = nullptr;
    ctl::StdCoche* Tarifs = nullptr;
    ctl::StdCoche* Tva = nullptr;
    std::array<ctl::StdSais*, 2> OptionTarifs{}; // "Recalcul du P.V.", "M.A.J. sous-traitance"
    std::array<ctl::StdSais*, 4> OptionTva{};    // company rates, library codes, one code, accounts
    ctl::StdSais* CodeTva = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool charge();
    void build();
    ctl::StdSais* yesNo(const QString& name);
    void appliqueRegles();
    void valide();
    void lance(const estimateupdate::Options& o, estimateupdate::Portee portee, const QString& code,
               const QStringList& selection);
    void unload();
    template <class Body>
    void guard(const char* tag, Body&& body);

    std::unique_ptr<dao::Recordset> devis_;
    ScopeField* scope_ = nullptr;
    QPointer<frmProgression> progression_;
    bool applying_ = false;
    bool loaded_ = false;
    bool closing_ = false;
};
