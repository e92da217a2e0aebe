/*
 * Answers the print engine's calls for a document and notes where its pages break. FROMZUVIMPR
 * handles Escape first, then the calls about pagination and a few values, and leaves the rest to
 * document_. pagination_ belongs to the caller and receives the body line reached at each page
 * end, as currentLine reads it from the layout's lists. linesEnded_ stops that recording once the
 * layout says its lines are finished.
 */
#include "documents/bodyprint/BodyPrintAnswers.h"

#include "core/messages/WindowHooks.h"
#include "documents/engine/DocumentKind.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"

namespace body {

namespace {

const QString kNumBuf = QStringLiteral("NumBuf");

} // namespace

BodyPrintAnswers::BodyPrintAnswers(std::shared_ptr<dao::Database> base, const QString& typeDocument,
                                   const QString& code, bool euro, Pagination& pagination)
    : escapePressed(&windowhooks::escapePressed), document_(std::move(base), typeDocument, code, euro),
      pagination_(pagination), code_(code), linesTable_(tablesDocument(typeDocument).linesTable)
{
}

BodyPrintAnswers::~BodyPrintAnswers() = default;

QVariant BodyPrintAnswers::FROMZUVIMPR(int msg, const QVariantList& arg)
{
    using namespace printing;
    if (escapePressed && escapePressed()) {
        interrupted_ = true;
        // An interrupted print would leave an incomplete set of page ends, so none is kept.
        pagination_.clear();
        ArreteImpression();
        return QVariant();
    }
    switch (msg) {
    case kCallCopyStart:
        // Without this a second copy would append its page ends to those of the first. The call
        // still goes on to document_.
        pagination_.clear();
        linesEnded_ = false;
        break;
    case kCallPageEnd:
        if (!linesEnded_)
            if (const qint32 n = currentLine(); n != 0)
                pagination_.append(n);
        return QVariant();
    case kCallValue: {
        const QString request = arg.value(0).toString().trimmed().toUpper();
        if (request == QLatin1String("CODECOURANT"))
            return code_.isEmpty() ? QStringLiteral("_VIDE") : code_;
        if (request == QLatin1String("FINLIGNES")) {
            linesEnded_ = true;
            return true;
        }
        break;
    }
    default:
        break;
    }
    return document_.FROMZUVIMPR(msg, arg);
}

qint32 BodyPrintAnswers::currentLine() const
{
    printing::EditionLanguage* language = printing::engineServices().language;
    if (!language)
        return 0;
    // The list the layout names after the lines table, else the one open
    // list that holds body lines.
    printing::ScriptList* lines = language->list(linesTable_);
    // A list of the right name but without a current position is passed over too, since its NumBuf
    // could not be read.
    if (!lines || !lines->positioned()) {
        lines = nullptr;
        for (printing::ScriptList* l : language->openLists())
            if (l->positioned() && l->fieldType(kNumBuf) != 0) {
                lines = l;
                break;
            }
    }
    return lines ? lines->field(kNumBuf).toInt() : 0;
}

} // namespace body
