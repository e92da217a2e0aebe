#pragma once

#include "platform/dao/Forward.h"
#include "printing/printers/PrinterSettings.h"

#include <QString>

// The printer remembered per criteria set and workstation (table
// "SysEditImp"), when the preference "EDIT06" asks for it.
namespace printing::criteria {

// Type + "@" + set name.
QString cleImprimante(const QString& type, const QString& nom);
bool imprimanteMemorisee();

// Whether the Windows settings still list the printer: name, driver and
// port given, its "Devices" entry starting with the driver and naming the
// port among those after it.
bool imprimanteExiste(const PrinterEntry& imprimante);

// Remembers `courante` for the key and workstation.
void MemoriseImprimante(dao::Database& db, const QString& cle, const QString& poste, const PrinterEntry& courante);

// The printer the edition should use: the one remembered when it still
// exists, else `courante` when it exists, else the default printer. A
// remembered printer that vanished is reported and forgotten.
PrinterEntry ChoisitImprimantePoste(dao::Database& db, const QString& cle, const QString& poste,
                                    const PrinterEntry& courante);

} // namespace printing::criteria
