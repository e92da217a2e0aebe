#pragma once

#include "core/forms/ToolWindow.h"
#include "documents/schedulewindow/SchedulePanel.h"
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

// The footer fields, numbered as the form numbers them.
enum class InvoiceFooterField { HT = 0, TVA = 1, TTC = 2, Taux = 3, Escompte = 4, Net = 5, ModeReg = 6 };

// The footer of a supplier invoice or credit note, over its window-free
// rules: totals, discount, payment terms, the schedule of an invoice and
// the VAT-on-receipts type; validating hands the footer to the invoice.
class frmPiedFacFour : public forms::ToolWindow, public documents::ScheduleOwner, public lists::ListOwner {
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

    // The schedule: its total, and a line left as the grid leaves it.
    double Ech_CalculTotalEcheance() const { return schedule_.Ech_CalculTotalEcheance(); }
    bool LigneLostFocus(const QString& nomScroll) { return schedule_.LigneLostFocus(nomScroll); }

    ctl::StdSais* field(InvoiceFooterField f) const { return fields_.value(f); }
    const purchasing::PiedFactureFournisseur& pied() const { return *pied_; }
    grid::Scroll& grille() { return schedule_.grille(); }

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
    ctl::StdSais* addField(class QGridLayout* grid, InvoiceFooterField f, const char* caption, const QString& format, int row,
                           bool currency);
    void adapteAvoir();
    void showFigures();
    void fieldLeft(InvoiceFooterField f);
    bool modRegLeft();
    void valider();
    void refuse(purchasing::FooterRefusal refusal, const purchasing::LaterRefusal& ditParLaFacture);
    void declarationTva();

    // Schedule (frmPiedFacFourSchedule.cpp).
    void Ech_Complement();
    DueDates* scheduleLines() override { return pied_ ? &pied_->echeances : nullptr; }
    double scheduleNet() const override { return pied_->chiffres.Net; }
    int scheduleDecimals() const override { return pied_ ? pied_->decimales() : 2; }
    QDate scheduleDocumentDate() const override { return pied_->entete().Date; }
    void scheduleCellEntered() override;
    void scheduleLeftUp() override;

    QPointer<frmFactureFour> parent_;
    std::unique_ptr<purchasing::PiedFactureFournisseur> pied_;
    QMap<InvoiceFooterField, ctl::StdSais*> fields_;
    QList<QWidget*> discountWidgets_;
    bool validated_ = false;
    bool filling_ = false;
    documents::SchedulePanel schedule_;
};
