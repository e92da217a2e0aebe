#pragma once

#include "taxes/payment/ClsRgl.h"

#include <QPointer>

class frmModReg;

namespace taxes {

// The entry window as the record object drives it: made on first showing,
// closed and thrown away with `close`.
class PaymentTermsWindow : public PaymentTermsForm {
public:
    ~PaymentTermsWindow() override;
    void show(ClsRgl& record, QWidget* parent) override;
    void refresh(ClsRgl& record) override;
    void close() override;
    frmModReg* window() const;

private:
    QPointer<frmModReg> form_;
};

// Every record object shows its terms in that window from now on.
void installPaymentTermsForm();

// The payment-terms list ("MODREG") in a list mode, its buttons acting on a
// record object that lives as long as the list.
void OuvreListeModesReglement(QWidget* parent, const QString& mode);

} // namespace taxes
