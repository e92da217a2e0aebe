#pragma once

#include <QString>

// Where the tariff database of the group is read from at each opening of
// the import window.
namespace cletariff {

// The folder holding "CDROM.MDB" (native, ending with "/"), empty when the
// window must close; the user was told why. `idSociete` 0: the installation
// was never set up for the tariff. The folder forced by the installation's
// settings is used even without the database (after a warning); otherwise
// the CD-ROM drives are searched until the user gives up.
QString localiseBaseCle(int idSociete, const QString& nomTarif);

} // namespace cletariff
