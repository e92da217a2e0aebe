#pragma once

#include "platform/dao/Forward.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/EditionCaller.h"

#include <QString>

#include <memory>

class DocumentPrintAnswers;

// The footer's edition of its document, apart from the footer window: the
// document's windows close once it has printed, while its screen preview
// stays and may ask to print again (code 11). The edition's copies hold it.
class FooterEdition : public printing::PrintCallback, public std::enable_shared_from_this<FooterEdition> {
public:
    // `caption` tags the errors reported while it answers.
    FooterEdition(std::shared_ptr<dao::Database> base, QString typeDF, QString code, bool euro, QString caption);
    ~FooterEdition() override;

    // Runs `edition` with fresh print values of the document.
    void run(printing::DescriptionEdition edition);
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override;

private:
    std::shared_ptr<dao::Database> base_;
    QString typeDF_;
    QString code_;
    bool euro_ = false;
    QString caption_;
    // Without its holder, or it would hold itself.
    printing::DescriptionEdition last_;
    std::unique_ptr<DocumentPrintAnswers> answers_;
};
