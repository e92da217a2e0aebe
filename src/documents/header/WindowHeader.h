#pragma once

#include "documents/engine/DocumentHeader.h"

class frmDFEntete;

// The header rules as the window runs them: the customer checked with its
// record form behind it, and the invoice creation choice asked.
class WindowHeader : public DocumentHeader {
public:
    WindowHeader(frmDFEntete* form, const QString& typeDF);

    // The first free customer code (F11 in the customer field).
    QString codeClientLibre();
    // The extra fields of the document table; -1 when there are none.
    int lastExtraField();

protected:
    bool invoiceCreationChoice() override;
    bool verifieClient(int mode, const QString& code) override;

private:
    frmDFEntete* form_;
};
