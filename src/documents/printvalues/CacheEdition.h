#pragma once

#include "documents/engine/TotaliseBloc.h"
#include "documents/engine/Totaux.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <span>

// What an edition of a document keeps between the engine's questions: the
// totals, the progress-invoice history and the measured rows of one line.
// Cleared at the start of each edition.
namespace printvalues {

// One earlier invoice of a progress chain; totals in its own currency as
// worked out for the document being printed.
struct HistoryEntry {
    QString code;
    QVariant date;
    double net = 0, netEuro = 0, netFranc = 0;  // total after footer lines
    double ttc = 0, ttcEuro = 0, ttcFranc = 0;  // total including VAT
};

// The history headings have room for nine entries.
inline constexpr int kMostHistoryEntries = 9;

// Every invoice of the chain before the one printed, however many: what
// the chain billed before it, in the document's currency.
struct ChainBefore {
    int count = 0;
    double net = 0;  // total after footer lines
    double ttc = 0;  // total including VAT
};

// The measured rows of a line: pending texts and current row of the
// formula and of the three result columns.
struct MeasuredRows {
    int line = -1;
    std::array<QString, 4> pending;
    std::array<QString, 4> current;
};

// The stored lines of one document, read once: by line number, and the
// number of each line id (`NumBuf`), which a line keeps from one invoice of
// a progress chain to the next.
struct DocumentLines {
    QString of;
    QHash<qint32, LigneDocument> byNumber;
    QHash<qint32, qint32> numberOfId;
};

// Where a table of the edition was last placed by its key, and the record
// found there.
struct Placement {
    QVariantList keys;
    QByteArray bookmark;
};

struct CacheEdition {
    bool totalsComputed = false;
    TotauxDocument totals;
    bool historyRead = false;
    QList<HistoryEntry> history;
    ChainBefore before;
    MeasuredRows measured;
    // The lines of the document printed and of the invoice before it in its
    // progress chain: a line's fields are asked line after line, and a seek
    // for each line costs more than its figures.
    std::optional<DocumentLines> lines;
    std::optional<DocumentLines> previousLines;
    // The VAT rates of the document whose lines are asked.
    QString ratesCode;
    ParCodeTva rates{};
    // The document's fields come one after the other: the header is sought
    // once, not at each field.
    Placement header;
};

CacheEdition& cacheEdition();

// The summation of a document's lines; tests put a counting stand-in.
using DocumentTotaller =
    std::function<void(std::span<const LigneDocument>, const CalculationContext&, TotauxDocument&)>;
void setDocumentTotaller(DocumentTotaller totaller);
const DocumentTotaller& documentTotaller();

} // namespace printvalues
