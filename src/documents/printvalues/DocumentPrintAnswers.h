#pragma once

#include "platform/dao/Forward.h"
#include "printing/engine/EditionCaller.h"

#include <QString>

#include <memory>

// The answers of a document window to the print engine while one estimate
// or invoice prints: the code ("CODECOURANT"), the page-fitting questions,
// the measured rows and every document value (code 3, the heading number
// then the document code and the line number).
class DocumentPrintAnswers : public printing::PrintCallback {
public:
    // `typeDocument`: "DEVCLI", "FACCLI" or "AVOIRCLI".
    DocumentPrintAnswers(std::shared_ptr<dao::Database> base, const QString& typeDocument, const QString& code,
                         bool euro);
    ~DocumentPrintAnswers() override;

    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override;

private:
    void open();

    std::shared_ptr<dao::Database> base_;
    QString headerTable_;
    QString linesTable_;
    QString code_;
    bool euro_ = false;
    std::unique_ptr<dao::Recordset> header_;
    std::unique_ptr<dao::Recordset> lines_;
};
