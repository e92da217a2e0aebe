#pragma once

#include "documents/bodyprint/Pagination.h"
#include "documents/printvalues/DocumentPrintAnswers.h"

#include <functional>
#include <memory>

namespace body {

// What the body answers the print engine while its document prints or is
// paginated: the document's values, the start of each new page noted in the
// pagination, and Esc, looked for at every call, which stops the edition
// and leaves no pagination.
class BodyPrintAnswers : public printing::PrintCallback {
public:
    // `typeDocument`: "DEVCLI", "FACCLI" or "AVOIRCLI".
    BodyPrintAnswers(std::shared_ptr<dao::Database> base, const QString& typeDocument, const QString& code, bool euro,
                     Pagination& pagination);
    ~BodyPrintAnswers() override;

    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override;

    // True when Esc was pressed; by default the pending input is looked at.
    std::function<bool()> escapePressed;
    bool interrupted() const { return interrupted_; }

private:
    // The NumBuf of the line the script stands on, 0 when none.
    qint32 currentLine() const;

    DocumentPrintAnswers document_;
    Pagination& pagination_;
    QString code_;
    QString linesTable_;
    bool linesEnded_ = false;
    bool interrupted_ = false;
};

} // namespace body
