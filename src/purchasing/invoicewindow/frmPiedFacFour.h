#pragma once

#include "core/forms/ToolWindow.h"
#include "grid/model/GridHost.h"
#include "grid/model/Scroll.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "purchasing/invoicefooter/PiedFactureFournisseur.h"

#include <QMap>
#include <QPointer>

#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QScrollBar;
class frmFactureFour;

namespace grid {
class GridBinding;
class GridPicture;
class ImageCanvas;
class SaisEditor;
class WidgetSurface;
} // namespace grid

// The footer fields, numbered as the form numbers them.
enum class PiedField { HT = 0, TVA = 1, TTC = 2, Taux = 3, Escompte = 4, Net = 5, ModeReg = 6 };

// The footer of a supplier invoice or credit note, over its window-free
// rules: totals, discount, payment terms, the schedule of an invoice and
// the VAT-on-receipts type; validating hands the footer to the invoice.
class frmPiedFacFour : public forms::ToolWindow, public grid::GridHost, public lists::ListOwner {
    Q_OBJECT
public:
    static constexpr int kButtons = 6;

    explicit frmPiedFacFour(QWidget* parent = nullptr);
    ~frmPiedFacFour() override;

    // Shows the footer of `facture`'s invoice and waits until it is closed:
    // true when it was validated.
    static bool AffichPied(frmFactureFour& FParent, const QString& lectureSeule);
    // The same without waiting: the footer shown, its answer in `validated`.
    void Ouvre(frmFactureFour& FParent, const QString& lectureSeule);
    bool validated() const { return validated_; }

    Q_INVOKABLE void Bouton_Click(int Index);
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }

    // The schedule grid's host members.
    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& c, const QString& Ident) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    bool CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll = QString()) override;
    void Ech_InitScroll();
    double Ech_CalculTotalEcheance() const;
    void Ech_Complement();
    bool Ech_Is_ScrollEchOk(double net) const;
    bool Ech_Is_DateEcheanceOk(const QDate& DateEch, const QDate& DateDoc) const;

    ctl::StdSais* field(PiedField f) const { return fields_.value(f); }
    const purchasing::PiedFactureFournisseur& pied() const { return *pied_; }
    grid::Scroll& grille() { return grid_; }

    std::array<ctl::StdBout*, kButtons> Bouton{};
    QGroupBox* PanEch = nullptr;
    QLabel* NomModReg = nullptr;
    grid::GridPicture* PictScroll_Ech = nullptr;
    ctl::StdSais* Cellule = nullptr;
    QScrollBar* VBarreScroll_Ech = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void build();
    ctl::StdSais* addField(class QGridLayout* grid, PiedField f, const char* caption, const QString& format, int row,
                           bool currency);
    void adapteAvoir();
    void showFigures();
    void fieldLeft(PiedField f);
    bool modRegLeft();
    void valider();
    void declarationTva();

    // Schedule (frmPiedFacFourSchedule.cpp).
    void fillSchedule();
    void readScheduleRow(int ligne);
    void writeScheduleRow(int ligne);
    void insertDueDate();
    void deleteDueDate();
    void focusSchedule();
    bool scheduleHasFocus() const;

    QPointer<frmFactureFour> parent_;
    std::unique_ptr<purchasing::PiedFactureFournisseur> pied_;
    QMap<PiedField, ctl::StdSais*> fields_;
    QList<QWidget*> discountWidgets_;
    bool validated_ = false;
    bool filling_ = false;
    std::unique_ptr<grid::ImageCanvas> canvas_;
    std::unique_ptr<grid::WidgetSurface> surface_;
    std::unique_ptr<grid::SaisEditor> gridEditor_;
    grid::Scroll grid_;
    grid::GridBinding* binding_ = nullptr;
    bool gridFilling_ = false;
};
