#pragma once

#include "printing/engine/EditionCaller.h"
#include "purchasing/batchdocuments/BatchDocumentWalk.h"
#include "purchasing/orders/OrderPrintAnswers.h"

#include <functional>
#include <memory>

namespace purchasing {

// The answers of a batch to its one edition: each "CODECOURANT" gives the
// next document of the batch, then "_VIDE"; the other questions are those
// of the document being printed.
class ImpressionGroupee : public printing::PrintCallback {
public:
    // `champ` reads the edition's data sources for the orders.
    ImpressionGroupee(std::shared_ptr<dao::Database> base, const GenrePiece& genre, BatchCriteria criteres,
                      OrderPrintAnswers::LitChamp champ);
    ~ImpressionGroupee() override;

    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override;

    // The engine asks for the batch again on another output.
    std::function<void(const QString& sortie)> reimprime;

private:
    QString avance();

    std::shared_ptr<dao::Database> base_;
    const GenrePiece& genre_;
    BatchDocumentWalk parcours_;
    OrderPrintAnswers::LitChamp champ_;
    std::unique_ptr<printing::PrintCallback> document_;
    std::unique_ptr<OrderPrintAnswers> commande_;
};

} // namespace purchasing
