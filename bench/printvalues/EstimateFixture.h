#pragma once

#include "platform/dao/Database.h"
#include "printing/engine/PrintEngine.h"
#include "printing/language/LayoutLanguage.h"
#include "support/CompanyFile.h"

#include <benchmark/benchmark.h>

#include <memory>

// Two estimates of a company file, printed on the delivered estimate layout.
namespace bench::printvalues {

inline const QString kCode = QStringLiteral("BENCH");         // 2,000 lines
inline const QString kLargeCode = QStringLiteral("BENCH10K"); // 10,000 lines

struct Estimate : bench::CompanyFile {
    Estimate();
    ~Estimate();
    std::shared_ptr<dao::Database> base;
};

// Made at the first run that needs it; released by main before the
// application ends, so that its temporary folder goes with it.
Estimate& estimate();
void releaseEstimate();

// The delivered estimate layout and its edition type given to the engine,
// with an interpreter of its own, while it lives; the engine's services,
// the drivers included, are left empty after it.
class EstimateEdition {
public:
    EstimateEdition(char output, printing::PrintCallback& form);
    ~EstimateEdition();
    void print() { printing::LanceEdition(edition_); }

private:
    printing::Layout layout_;
    printing::EditionType type_;
    printing::language::LayoutLanguage language_;
    printing::DescriptionEdition edition_;
};

// Runs the edition of the delivered estimate layout to `output` at each
// iteration, `form` answering the document's values. With `shown`, the
// spool it left must hold that text: a side whose values failed would
// otherwise pass for a fast one.
void runEdition(benchmark::State& state, char output, printing::PrintCallback& form, const QString& shown = {});

} // namespace bench::printvalues
