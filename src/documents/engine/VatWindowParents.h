#pragma once

#include <QString>

// What the document's VAT windows ask of the window that opens them.

// The footer, for the VAT breakdown.
class VatAnalysisParent {
public:
    virtual ~VatAnalysisParent() = default;
    // The document's VAT declared on receipts and payments.
    virtual bool GetTypeTva() const = 0;
    virtual void SetTypeTva(bool FlagTVAEncais) = 0;
    virtual bool IsPieceLock() const = 0;
};

// The header, for the document's VAT codes.
class VatCodesParent {
public:
    virtual ~VatCodesParent() = default;
    // The three codes of supplies, labour and equipment, "0" to "5" or "B".
    virtual void MajTvaElement(const QString& ListeTvaElement) = 0;
    // The document takes the company's current rates.
    virtual void MajTauxTva() = 0;
};
