#pragma once

#include "documents/engine/DocumentHeader.h"
#include "platform/ctl/Forward.h"

class frmDFEntete;
class frmSupplement;

// The header rules as the window runs them: the customer checked with its
// record form behind it, and the invoice creation choice asked.
class WindowHeader : public DocumentHeader {
public:
    WindowHeader(frmDFEntete* form, const QString& typeDF);

    // The first free customer code (F11 in the customer field).
    QString codeClientLibre();
    // Sets up the extra-fields window on the document table, its button
    // disabled when there are none; the index of the last one, -1 for none.
    int initExtraFields(frmSupplement* window, ctl::StdBout* button);

protected:
    bool invoiceCreationChoice() override;
    bool verifieClient(int mode, const QString& code) override;
    void showExtraFields(dao::Recordset& rs) override;
    void resetExtraFields() override;
    void writeExtraFields(dao::Recordset& rs) override;

private:
    frmDFEntete* form_;
    frmSupplement* extra_ = nullptr;
    int lastExtra_ = -1;
};
