#pragma once

#include "core/forms/ToolWindow.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"

#include <array>
#include <memory>

class QCheckBox;
class QLabel;

namespace wholesalers {
class RemisesGrossiste;
}

// "Remises " and a wholesaler's name: its discount per discount family, its
// default discount and whether only the articles of its families are
// imported.
class frmRemGrossistes : public forms::ToolWindow, public lists::ListOwner {
    Q_OBJECT
public:
    explicit frmRemGrossistes(QWidget* parent = nullptr);
    ~frmRemGrossistes() override;

    // Shown over the import window for the wholesaler of key `type`.
    static frmRemGrossistes* Charge(QWidget* parent, const QString& type, const QString& nom);

    void Bouton_Click(int index);
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }

    // 0 the family code, 1 its discount, 2 the default discount.
    std::array<ctl::StdSais*, 3> Saisie{};
    std::array<QLabel*, 3> Texte{};
    // 0 "Intégrer tous les articles", 1 "N'intégrer que les articles des familles".
    std::array<QCheckBox*, 2> Coche{};
    // 0 "Quitter", 1 "Valider", 2 "Suppr.".
    std::array<ctl::StdBout*, 3> Bouton{};

protected:
    void release() override;
    // F4 on the family code: the wholesaler's discount rows; Shift+F4 the
    // article families.
    void searchFocused(QWidget* focus, bool shift) override;

private:
    bool load(const QString& type, const QString& nom);
    void familyLeft();
    void familyChosen(const QString& code);
    void coche(int index);
    void valide();
    void supprime();
    void efface();

    QString type_;
    std::unique_ptr<wholesalers::RemisesGrossiste> remises_;
};
