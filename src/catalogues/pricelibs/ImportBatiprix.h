#pragma once

#include <QString>

#include <optional>

namespace pricelibs {

class ImportBiblio;

// The choices of the Batiprix form at the start of a run.
struct ChoixBatiprix {
    int de = 0;
    int a = 0;
    double correction = 1;
    // Blank fields: the library's own rates.
    std::optional<double> FgF, FgMO, Ben;
};

// The lots `de` to `a` (either way round) of the folder of the run: per lot
// its labour article and works, then the articles the works use, then the
// families. Ends the run with its closing message; false when it did not
// run to its end (refused, cancelled or failed).
bool ImporteBatiprix(ImportBiblio& run, ChoixBatiprix choix);

} // namespace pricelibs
