#pragma once

#include <QString>

namespace pricelibs {

class ImportBiblio;

// The version of a library file: "a.b.c" counts as a x 10000 + b x 1000 + c,
// after an optional part ending with ":"; a text without "." is its value.
int VersionDe(const QString& texte);
// The version of the Tessavore library of the folder: 0 (the older format)
// unless its chapters file names one on its first line.
int LitVersionFichier(const QString& dossier);
constexpr int kVersionQuirbal = 13003;

// The Tessavore or Techniques Nouvelles library of the folder of the run,
// the whole of it or one chapter ("" for all). Ends the run with its
// closing message; false when it did not run to its end.
bool ImporteQuirbal(ImportBiblio& run, const QString& chapitre);

} // namespace pricelibs
