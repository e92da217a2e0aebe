#pragma once

#include "core/forms/ToolWindow.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"
#include "purchasing/invoices/FactureFournisseur.h"

#include <QMap>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QTableWidget;
class QTableWidgetItem;
class frmSupplement;
class RechercheFamille;

// The header fields, numbered as the form numbers them.
enum class InvoiceField { Code = 0, Type = 1, Reference = 2, Date = 3, Fournisseur = 4, Info = 7, InfoSuite = 8, Euro = 9 };

// The window of one supplier invoice or credit note over its window-free
// engine: the header, the lines grid, the save and the footer after F2.
class frmFactureFour : public forms::ToolWindow, public lists::ListOwner {
    Q_OBJECT
public:
    static constexpr int kButtons = 4;
    static constexpr int kColumns = 9;

    explicit frmFactureFour(QWidget* parent = nullptr);
    ~frmFactureFour() override;

    // Op 1 loads `Code` (no window when it cannot be loaded); any other Op
    // opens a new invoice under the next free code.
    static frmFactureFour* CodeAGerer(QWidget* FParent, int Op, const QString& Code = QString());

    // Mode 2 loads `code` (a new invoice under it when it does not exist),
    // mode 3 saves; false when the save was refused or failed.
    bool GereFacture(int mode, const QString& code = QString());
    // The footer was validated: false when the invoice refused it, the
    // reason in `refusal` when it is not said yet.
    bool FromPied(const purchasing::PiedFactureFour& pied, purchasing::LaterRefusal* refusal = nullptr);
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }

    Q_INVOKABLE void Bouton_Click(int Index);
    Q_INVOKABLE void PRECSUIV_CLICK(int Index);
    Q_INVOKABLE void ModifUtil(bool modifie);

    // What opens the footer once the invoice is saved with F2 (the supplier
    // invoice footer); true when it was validated.
    using FooterOpener = std::function<bool(frmFactureFour& facture, const QString& lectureSeule)>;
    static FooterOpener& affichPied();

    purchasing::FactureFournisseur& facture() { return *facture_; }
    ctl::StdSais* field(InvoiceField f) const { return fields_.value(f); }
    QLabel* supplierName() const { return nomFou_; }

    std::array<ctl::StdBout*, kButtons> Bouton{};
    std::array<ctl::StdBout*, 2> PrecSuiv{};
    ctl::StdBout* Note = nullptr;
    QTableWidget* Grille = nullptr;

protected:
    void searchFocused(QWidget* focus, bool shift) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void release() override;

private:
    void build();
    ctl::StdSais* addField(class QGridLayout* grid, InvoiceField f, const char* caption, const QString& format, int row,
                           int column, int span = 1);
    bool open(int op, const QString& code);
    bool load(const QString& code);
    void showHeader();
    void showSupplier();
    void showState();
    void fieldLeft(InvoiceField f);
    void fieldGotFocus(InvoiceField f);
    void search(InvoiceField f, bool shift);
    void searchGrid();

    // The grid (frmFactureFourGrid.cpp).
    void buildGrid();
    void fillGrid();
    void showRow(int row);
    void cellChanged(QTableWidgetItem* item);
    void accountTyped(int row);
    void insertRow();
    void deleteRow();
    void openArticle();
    void setAccount(const QString& compte);

    // The supplier's order lines to invoice (frmFactureFourOrders.cpp).
    static bool isOrderList(const QString& typeListe);
    void openOrderLines();
    void takeOrderLines(lists::frmZUVListe* liste);

    // Saving and the keys (frmFactureFourSave.cpp).
    bool save(bool footer);
    void precedentSuivant(int index);
    void openNote();
    void proposeCode();
    bool askSaveBeforeLeaving();

    dao::Database& base_;
    std::unique_ptr<purchasing::FactureFournisseur> facture_;
    QMap<InvoiceField, ctl::StdSais*> fields_;
    std::array<QLabel*, 4> adresse_{};
    QLabel* nomFou_ = nullptr;
    frmSupplement* supplement_ = nullptr;
    int lastExtraField_ = -1;
    std::unique_ptr<RechercheFamille> familles_;  // the article list's family filter
    bool filling_ = false;
};
