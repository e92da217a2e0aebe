#pragma once

#include <QString>

#include <functional>

namespace printing {

inline const QString kTitreConversionRubriques = QStringLiteral("ZuvKyb - Conversion rubriques");

// Builds the headings file `dictionnaire` from the keyword source `source`.
// The file is written whole beside the former one and put in its place only
// once complete: a source too large for the file's fixed areas, or any
// failure, is told and leaves the former file as it was. `rubriqueNulle` is
// told the type of each heading numbered 0, which is left out.
bool ConvertitRubriques(const QString& source, const QString& dictionnaire,
                        const std::function<void(const QString& type)>& rubriqueNulle = {});

} // namespace printing
