/*
 * Hands the calls made for a linked code to a ClsRgl, turning each code variant into a string.
 */
#include "taxes/paymentwindow/PaymentTermsRecord.h"

namespace taxes {

void PaymentTermsRecord::CodeAGerer(const QVariant& code, int operation)
{
    // Operation 1 calls Init with 0, another value with 3; a refused Init shows nothing.
    if (record_.Init(code.toString(), operation == 1 ? 0 : 3))
        record_.Affiche();
}

bool PaymentTermsRecord::Lit(const QVariant& code)
{
    return record_.Lit(code.toString());
}

bool PaymentTermsRecord::InitIdSaisi(const QVariant& code, QWidget* fenetreActive)
{
    return record_.InitIdSaisi(code.toString(), fenetreActive);
}

QString PaymentTermsRecord::vNom() const
{
    return record_.vNom();
}

} // namespace taxes
