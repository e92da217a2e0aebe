#pragma once

#include "core/records/RecordForm.h"
#include "taxes/payment/ClsRgl.h"

namespace taxes {

// The payment-terms record behind a field holding its code (`LitCodeLie`).
class PaymentTermsRecord : public RecordClass {
public:
    // 1 opens the existing record, 0 prepares its creation with that code.
    void CodeAGerer(const QVariant& code, int operation) override;
    bool Lit(const QVariant& code) override;
    bool InitIdSaisi(const QVariant& code, QWidget* fenetreActive) override;
    QString vNom() const override;
    ClsRgl& record() { return record_; }

private:
    ClsRgl record_;
};

} // namespace taxes
