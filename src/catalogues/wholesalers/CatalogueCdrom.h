#pragma once

#include <QString>

// The tariff database of the wholesale group, found at start on its CD-ROM or
// in the folder the shared settings force, and the group company this
// installation belongs to. The tariff import reads these values.
namespace wholesalers {

struct ValeursGrossiste {
    QString nomSociete = QStringLiteral("SONEPAR Sud-Est");
    QString abrege = QStringLiteral("SONEPAR");
    QString logo;
    int idSociete = 0;
    // Where "CDROM.MDB" was found (native, ending with "/"); empty when not.
    QString repertoireBase;
};

const ValeursGrossiste& valeursGrossiste();

} // namespace wholesalers

// Looks for the tariff database, asks whether to import it during this run,
// locates the consultation software's workgroup file and identifies the
// group company from its key. Run once at start; true when a company was
// identified.
bool InitialiseCatalogueCdrom();
