#pragma once

#include <QString>

namespace pricelibs {

class ImportBiblio;

// "7" is searched as "07"; a code that is not a number is trimmed.
QString CodeCorpsEtat(const QString& saisie);
// The family of an element: the section, then the family and the
// sub-family when not "000" ("07", "001", "000" gives "07.001.").
QString FamilleGible(const QString& corps, const QString& famille, const QString& sousFamille);

// One trade section of the GIBLE library of the folder of the run: the
// articles of the delivery, the works of the section, the families of
// every section and the suppliers. Ends the run with its closing message;
// false when it did not run to its end.
bool ImporteGible(ImportBiblio& run, const QString& corps, bool oem);

} // namespace pricelibs
