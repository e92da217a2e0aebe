/*
 * Declares a window that plugs into OrderGenerationWindow by overriding its list callback, its
 * prepare and create steps and its focus search, and adds widgets of its own for the origin and
 * the document.
 */
#pragma once

#include "purchasing/autoorderswindow/OrderGenerationWindow.h"

// "Commandes automatiques": the orderable lines of estimates or invoices
// gathered per supplier, one order per supplier.
class frmCdeAuto : public OrderGenerationWindow {
    Q_OBJECT
public:
    explicit frmCdeAuto(QWidget* parent = nullptr);
    static frmCdeAuto* ActiveForm(QWidget* parent);

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;

    // These widget pointers start null, so nothing may use them before they are assigned.
    ctl::StdSais* Origine = nullptr;
    QLabel* TexteDocument = nullptr;
    ctl::StdSais* Document = nullptr;
    QLabel* LabelDocument = nullptr;
    ctl::StdSais* SousTraitance = nullptr;

protected:
    bool prepare() override;
    QStringList create() override;
    void searchFocused(QWidget* focus, bool shift) override;

private:
    bool factures() const;
    void origineChanged();

    CodeSelection* documents_ = nullptr;
    QString origine_;
};
