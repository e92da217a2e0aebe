/*
 * Answers the print engine's questions for a whole batch printed as one edition. A request for
 * "CODECOURANT" moves the walk forward and builds the answers of the next document; questions not
 * handled here then go to that document until the next move.
 */
#include "purchasing/batchdocuments/ImpressionGroupee.h"

#include "core/format/SqlText.h"
#include "documents/printvalues/CalculeDocument.h"
#include "documents/printvalues/DocumentPrintAnswers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace purchasing {

// The walk is built from base_, which must therefore stay declared before parcours_.
ImpressionGroupee::ImpressionGroupee(std::shared_ptr<dao::Database> base, const GenrePiece& genre,
                                     BatchCriteria criteres, OrderPrintAnswers::LitChamp champ)
    : base_(std::move(base)), genre_(genre), parcours_(*base_, genre, std::move(criteres)), champ_(std::move(champ))
{
}

ImpressionGroupee::~ImpressionGroupee() = default;

QString ImpressionGroupee::avance()
{
    // The previous document's answers go first, so none remain to reply once "_VIDE" has been
    // returned.
    document_.reset();
    commande_.reset();
    const QString code = parcours_.suivant();
    if (code.isEmpty())
        return QStringLiteral("_VIDE");
    if (genre_.commande) {
        commande_ = std::make_unique<OrderPrintAnswers>(code, champ_);
        return code;
    }
    auto rs = base_->OpenRecordset(
        QStringLiteral("SELECT CalculEuro FROM ") + genre_.table + QStringLiteral(" WHERE Code = ") + sqlText(code),
        dao::dbOpenSnapshot);
    const bool euro = !rs->Eof() && rs->Fields(0).Value().toBool();
    // Each document is computed afresh.
    CalculeDocument(nullptr, nullptr, euro, QVariant(), QString());
    document_ = std::make_unique<DocumentPrintAnswers>(base_, genre_.type, code, euro);
    // The document is created in mid-edition, so it is given its own start message here.
    document_->FROMZUVIMPR(printing::kCallEditionStart, {});
    return code;
}

QVariant ImpressionGroupee::FROMZUVIMPR(int msg, const QVariantList& arg)
{
    using namespace printing;
    switch (msg) {
    case kCallCopyStart:
        // Each copy prints the batch again from its first document, and the walk applies its
        // filters afresh.
        parcours_.recommence();
        document_.reset();
        commande_.reset();
        return {};
    case kCallValue:
        // Case and surrounding spaces are ignored; any other value name goes on to the current
        // document.
        if (arg.value(0).toString().trimmed().toUpper() == QLatin1String("CODECOURANT"))
            return avance();
        break;
    case kCallAutoFormat:
        return FormatQuantiteImpression();
    case kCallPrintAgain:
        // The handler is optional: when none is set, the request is dropped.
        if (reimprime)
            reimprime(arg.value(0).toString());
        return {};
    case kCallEditionEnd:
        document_.reset();
        commande_.reset();
        return {};
    default:
        break;
    }
    if (document_)
        return document_->FROMZUVIMPR(msg, arg);
    if (commande_)
        return commande_->FROMZUVIMPR(msg, arg);
    // Reached when no document is current, as before the first "CODECOURANT" or after the last
    // one.
    return {};
}

} // namespace purchasing
