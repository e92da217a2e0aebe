#pragma once

#include "documents/engine/EcheancesFinancieres.h"

namespace dao {
class Recordset;
}

// What the schedule routines read of a customer (`Facture`) or supplier
// (`FactureFour`) document header.
struct EnteteFinancier {
    bool client = true;
    bool avoir = false;
    QString code;
    QDate date;
    QString codeTiers;
    QString modeReg;
    double tauxRG = 0;
    double totalTTC = 0;
    double netAPayer = 0;
    bool calculEuro = false;
    QDate dateRG;
    bool echeanceCreeDansFinanc = false;

    double retenue(int decimales) const;      // none for suppliers and credit notes
    double aEcheancer(int decimales) const;   // `NetAPayer` less the retention
    DocumentFinancier document() const;
};

EnteteFinancier litEnteteFinancier(const QString& genre, dao::Recordset& entete);
bool estClient(const QString& genre);
