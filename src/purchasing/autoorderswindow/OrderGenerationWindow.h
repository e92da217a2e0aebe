#pragma once

#include "core/forms/ToolWindow.h"
#include "lists/window/ListOwner.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/Forward.h"
#include "purchasing/autoorders/OrderWorkTables.h"

#include <QPointer>
#include <QStringList>

#include <array>

class QGridLayout;
class QLabel;

class CodeSelection;

// What the automatic orders and the replenishment share: the supplier and
// family criteria, the list of the orders to generate with its detail,
// their creation and the summary that offers printing them.
class OrderGenerationWindow : public forms::ToolWindow, public lists::ListOwner {
    Q_OBJECT
public:
    // The texts and numbers of one of the two windows.
    struct Words {
        QString title;         // of the window and its messages
        int right = 0;
        QString listType;      // "CDEAUTO" or "APPRO"
        QString listTitle;
        QString detailType;
        QString detailTitle;   // followed by "[Fournisseur " + code + "]"
        QString detailColumns; // of the detail's SQL
    };

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    void Bouton_Click(int Index);

    // The work tables of this run.
    const purchasing::OrderWorkTables& tables() const { return tables_; }
    lists::frmZUVListe* ordersList() const { return orders_; }

    ctl::StdSais* Fournisseur = nullptr;
    QLabel* LabelFournisseur = nullptr;
    ctl::StdSais* Famille = nullptr;
    QLabel* LabelFamille = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    OrderGenerationWindow(const QString& name, const Words& words, purchasing::OrderWorkTables tables,
                          QWidget* parent);
    ~OrderGenerationWindow() override;

    QGridLayout* criteria() const { return grid_; }
    // The supplier and family rows, then the buttons.
    void finishBuild();
    bool chargeCommon();
    // Fills the work tables; false when nothing was asked (refused or cancelled).
    virtual bool prepare() = 0;
    virtual QStringList create() = 0;
    // Shows the orders to generate, or says there are none.
    void showOrders();
    ctl::StdSais* addField(const QString& caption, const QString& format, QLabel** label);
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

    CodeSelection* fournisseurs_ = nullptr;
    CodeSelection* familles_ = nullptr;

private:
    void createOrders();
    void showDetail(lists::frmZUVListe* list);

    Words words_;
    purchasing::OrderWorkTables tables_;
    QGridLayout* grid_ = nullptr;
    QPointer<lists::frmZUVListe> orders_;
    bool registered_ = false;
};
