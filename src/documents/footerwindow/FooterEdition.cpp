/*
 * Runs a document's edition through the print engine and answers the engine's questions meanwhile.
 * run() makes a new answering object for each launch and drops it afterwards, so a non-null
 * answers_ also marks a run in progress. A print-again message replays the stored description on
 * another output.
 */
#include "documents/footerwindow/FooterEdition.h"

#include "core/errors/HandleErrors.h"
#include "documents/printvalues/DocumentPrintAnswers.h"
#include "platform/dao/Database.h"
#include "printing/engine/PrintEngine.h"

FooterEdition::FooterEdition(std::shared_ptr<dao::Database> base, QString typeDF, QString code, bool euro,
                             QString caption)
    : base_(std::move(base)), typeDF_(std::move(typeDF)), code_(std::move(code)), euro_(euro),
      caption_(std::move(caption))
{
}

FooterEdition::~FooterEdition() = default;

void FooterEdition::run(printing::DescriptionEdition edition)
{
    edition.keepCaller.reset();
    last_ = edition;
    edition.Feuille = this;
    // Needs this object to be held by a shared_ptr already, or shared_from_this() throws.
    edition.keepCaller = shared_from_this();
    answers_ = std::make_unique<DocumentPrintAnswers>(base_, typeDF_, code_, euro_);
    printing::LanceEdition(edition);
    answers_.reset();
}

QVariant FooterEdition::FROMZUVIMPR(int msg, const QVariantList& arg)
{
    QVariant answer;
    handleErrors(caption_ + QStringLiteral(" (IS)"), [&] {
        if (msg == printing::kCallPrintAgain) {
            const QString output = arg.value(0).toString();
            // During a run the request is dropped, as a nested run would replace answers_.
            if (output.isEmpty() || answers_)
                return;
            printing::DescriptionEdition again = last_;
            again.Sortie = output.at(0);
            run(again);
        } else if (answers_) {
            answer = answers_->FROMZUVIMPR(msg, arg);
        }
    });
    return answer;
}
