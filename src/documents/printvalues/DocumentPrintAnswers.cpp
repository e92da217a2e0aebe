/*
 * Answers the print engine's messages for one estimate or invoice. The header and line tables open
 * when the edition starts, or at the first request that needs them, and are dropped when it ends.
 * Heading requests and measured rows go with both recordsets to CalculeDocument, which supplies
 * the value, while the document code and the page-fitting questions are answered without handing
 * the tables on.
 */
#include "documents/printvalues/DocumentPrintAnswers.h"

#include "documents/engine/DocumentKind.h"
#include "documents/printvalues/CalculeDocument.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "printing/engine/PrintEngine.h"

DocumentPrintAnswers::DocumentPrintAnswers(std::shared_ptr<dao::Database> base, const QString& typeDocument,
                                           const QString& code, bool euro)
    : base_(std::move(base)), code_(code), euro_(euro)
{
    const DocumentTables tables = tablesDocument(typeDocument);
    headerTable_ = tables.headerTable;
    linesTable_ = tables.linesTable;
}

DocumentPrintAnswers::~DocumentPrintAnswers() = default;

void DocumentPrintAnswers::open()
{
    // A repeated call changes nothing, so several messages can ask for the tables without knowing
    // which came first. With no database both recordsets stay null.
    if (header_ || !base_)
        return;
    // DAO's Seek works on a table-type recordset with a current index, hence the open mode and the
    // SetIndex that follows.
    header_ = base_->OpenRecordset(headerTable_, dao::dbOpenTable);
    header_->SetIndex(QStringLiteral("PrimaryKey"));
    lines_ = base_->OpenRecordset(linesTable_, dao::dbOpenTable);
    lines_->SetIndex(QStringLiteral("PrimaryKey"));
}

QVariant DocumentPrintAnswers::FROMZUVIMPR(int msg, const QVariantList& arg)
{
    using namespace printing;
    switch (msg) {
    case kCallEditionStart:
        open();
        return QVariant();
    case kCallCopyStart:
        CalculeDocument(nullptr, nullptr, euro_, QVariant(), QString());
        return QVariant();
    case kCallHeading: {
        open();
        if (!header_)
            return QVariant();
        const QString code = arg.size() > 1 ? arg[1].toString() : code_;
        const std::optional<int> line = arg.size() > 2 ? std::optional<int>(arg[2].toInt()) : std::nullopt;
        return CalculeDocument(header_.get(), lines_.get(), euro_, arg.value(0), code, line);
    }
    case kCallValue: {
        const QString request = arg.value(0).toString().trimmed().toUpper();
        if (request == QLatin1String("CODECOURANT"))
            return code_;
        if (request == QLatin1String("HAUTEURBLOC"))
            return HauteurBlocs(arg.value(1).toString());
        if (request == QLatin1String("ESPACESUFFISANT"))
            return EspaceSuffisant(arg.value(1).toString());
        if (request == QLatin1String("ESPACELIBRE"))
            return EspaceLibrePage();
        if (request == QLatin1String("LIGNEMETRE") || request == QStringLiteral("LIGNEMÉTRÉ")) {
            open();
            return CalculeDocument(header_.get(), lines_.get(), euro_, request, code_, arg.value(1).toInt());
        }
        return QVariant();
    }
    case kCallEditionEnd:
        // With header_ null again, the next open() makes fresh recordsets.
        lines_.reset();
        header_.reset();
        return QVariant();
    default:
        return QVariant();
    }
}
