#pragma once

#include "documents/detailwindow/frmDFDetail.h"
#include "documents/editor/CellValues.h"
#include "documents/editor/SectionRecap.h"
#include "documents/recapwindow/WindowPlace.h"
#include "documents/sidefigures/LineInformation.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class frmDFCorps;

namespace body {
class BodyDocument;
}

// "Information": the figures of one body line in one place, changed
// through the body as if typed in its cells. One per body, hidden between
// uses; it opens the detail of sections and works.
class frmDFInfos : public QWidget, public lists::ListOwner {
    Q_OBJECT
public:
    explicit frmDFInfos(frmDFCorps* corps);
    ~frmDFInfos() override;

    // The body's own, made on first use; `existing` makes none.
    static frmDFInfos* of(frmDFCorps* corps);
    static frmDFInfos* existing(const frmDFCorps* corps);

    // Makes the detail window and returns it.
    frmDFDetail* InitForm();
    // Shows line `NumLig` of the body (kWholeDocument: the lines outside
    // any section, as one figure, which cannot be changed here).
    void ActiveForm(int NumLig, const body::CellValues& Sc_Tab);
    // The shown line changed in the body.
    void MajInfos(const body::CellValues& InfoLig);
    // The supplier or subcontractor `code` for the line; false when it is
    // refused (its field then gets its previous code back).
    bool SetFourSsTrait(int Op, const QString& code);
    Q_INVOKABLE void Bouton_Click(int Index);

    void FromZUVListe(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }

    // The shown window of `doc` on line `ligne` takes the line's values.
    static void refreshInformation(body::BodyDocument& doc, int ligne);

    int line() const { return numLig_; }
    frmDFDetail* detail() const { return detail_; }

    std::array<ctl::StdSais*, body::kInfoFields> Saisie{};
    std::array<QLabel*, body::kInfoFields> Libelle{};
    std::array<QLabel*, body::kInfoFields> Devise{};
    std::array<QGroupBox*, 5> Cadre{};
    std::array<ctl::StdBout*, 2> Bouton{};
    QLabel* TauxTva = nullptr;
    QLabel* NomFournisseur = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void fill(const body::CellValues& cells);
    void put(int index, const QVariant& value);
    void enableFields();
    bool editable(int index) const;
    void showVatRate();
    void showSupplierName(const QString& code);
    void colourSalePrice();
    void fieldEntered(int index);
    void fieldLeft(int index);
    bool supplierLeft();
    void takeSupplier(const QString& code);
    void takeAccount(const QString& code);
    void search(int index);
    void valider();
    bool originInEuros() const;
    QString supplierName(const QString& code) const;

    frmDFCorps* corps_;
    QPointer<frmDFDetail> detail_;
    body::WindowPlace place_;
    bool placed_ = false;
    int numLig_ = 0;
    body::CellValues cells_{};
    QChar type_;
    QChar kind_;
    bool dossierEuro_ = false;
    bool avancement_ = false;
    bool disabled_ = false;
    bool filling_ = false;
    QString titre_;
    QString codeAvant_; // the supplier before the field was entered
    // Each field's text as the line filled it: only another one is a change.
    std::array<QString, body::kInfoFields> shown_{};
    QPointer<lists::frmZUVListe> listePrix_;
    QPointer<lists::frmZUVListe> listeFournisseurs_;
};

namespace body {
// F5 in the body and "&Infos" in its recap open the information window;
// it follows the changes of its line.
void installLineInformation();
} // namespace body
