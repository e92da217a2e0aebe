#pragma once

#include "core/forms/ToolWindow.h"
#include "grid/model/GridHost.h"
#include "grid/model/Scroll.h"
#include "grid/view/EmbeddedGrid.h"
#include "platform/ctl/Forward.h"

#include <array>

class QLabel;

// "Remises constructeur": the global discount of one usual manufacturer of
// the tariff CD and two cascaded discounts per discount family and product
// family.
class frmInterCleRem : public forms::ToolWindow, public grid::GridHost {
    Q_OBJECT
public:
    explicit frmInterCleRem(QWidget* parent = nullptr);
    ~frmInterCleRem() override;

    // Shown over `parent` (the list of usual manufacturers) for `codeFam`.
    static frmInterCleRem* ActiveForm(QWidget* parent, const QString& codeFam);

    void Bouton_Click(int index);

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& c, const QString& ident) override;
    bool CelluleLostFocus(const QString& nomScroll) override;
    void SetFormatLigne(const QString& nomScroll, int ligne) override;
    void retourentete2(const QString& nomScroll) override;

    grid::Scroll& grille() { return grid_; }

    // 0 the manufacturer's code, 1 its name, 2 its global discount.
    std::array<ctl::StdSais*, 3> Saisie{};
    std::array<QLabel*, 3> Texte{};
    ctl::StdSais* Cellule = nullptr;
    grid::GridPicture* PicListe = nullptr;
    QScrollBar* BarreScroll = nullptr;
    // 0 "&Quitter", 1 "&Valider".
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void release() override;

private:
    bool load(const QString& codeFam);
    void prepareGrid();
    void save();
    // F4 in a discount cell: the manufacturer's global discount, then none.
    void defaultDiscount();

    QString codeFam_;
    grid::EmbeddedGrid embedded_;
    grid::Scroll grid_;
};
