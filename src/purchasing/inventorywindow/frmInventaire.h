#pragma once

#include "purchasing/inventory/Inventaire.h"

#include "lists/recordform/FieldCheckingForm.h"

#include <array>

class QLabel;

// The inventory window over the inventory list: sets the stock figures of
// one article, or of every marked article at once, without a movement.
class frmInventaire : public lists::FieldCheckingForm {
    Q_OBJECT
public:
    explicit frmInventaire(QWidget* parent = nullptr);
    ~frmInventaire() override;

    // The inventory list, owned by a new window that goes with the list.
    static void OuvreListe(QWidget* parent, const QString& mode);

    void FromZUVListe(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton) override;
    Q_INVOKABLE void Bouton_Click(int Index);

    std::array<ctl::StdBout*, 2> Bouton{};
    QLabel* Panel = nullptr;
    bool global() const { return global_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void ouvre(lists::frmZUVListe* F);
    void TraiteFiche(Operation op, const QString& code) override;
    bool saveRecord(bool depuisValider) override;
    bool codeEditable() const override { return false; }
    QString fieldStatusText(int index) const override;
    void fieldLeft(int index) override;
    void affiche();
    bool enregistreGlobal();
    // A 0 typed into a blank field forces 0; any other key takes it back.
    void montreZero(int index, bool zero);

    QString article_;
    purchasing::ValeursInventaire valeurs_;
    bool global_ = false;
    std::array<bool, 7> zeros_{};
    QLabel* libelleValeur_ = nullptr;
};
