#pragma once

#include "documents/invoicechoice/InvoiceStart.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;

// "Nouvelle facture": how a new invoice starts, and for a transfer the
// code of its source, checked. The parent (the invoice header) is told
// through its `InitTransfert`.
class frmFactureCreer : public QDialog, public lists::ListOwner {
    Q_OBJECT
public:
    explicit frmFactureCreer(QWidget* parent = nullptr);

    // Shown modally under the parent's first entry field; true when the
    // user validated.
    bool ActiveForm(QWidget* FParent);
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }

    // Makes the invoice header open this window for a new invoice.
    static void installWindow();

    QListWidget* Choix = nullptr;
    QLabel* LibelleCode = nullptr;
    ctl::StdSais* Code = nullptr;
    QLabel* Description = nullptr;
    ctl::StdBout* Valider = nullptr;
    ctl::StdBout* Quitter = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void guard(const char* tag, const std::function<void()>& body);
    void validate();
    void quit();
    void showChoice();
    void showSource(invoicechoice::Start start);
    bool checkCode();
    void refuseCode();
    void search();
    void callParent(const QString& typeTrans, const QString& code);

    QWidget* parent_ = nullptr;
    std::optional<invoicechoice::Start> start_;
    QString accepted_;
    bool checking_ = false;
    bool validated_ = false;
};
