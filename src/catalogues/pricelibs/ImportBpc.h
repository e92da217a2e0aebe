#pragma once

#include <QChar>
#include <QString>

namespace pricelibs {

class ImportBiblio;

// The type of a BPC product from its code: "64..." equipment ("A") but
// 641.41 to 641.49 supplies and "641.5..." labour ("M"); any other a supply.
QChar TypeProduitBpc(const QString& code);

// The file "BPC" + section + ".TXT" of the folder of the run. Ends the run
// with its closing message; false when it did not run to its end.
bool ImporteBpc(ImportBiblio& run, const QString& section);

} // namespace pricelibs
