#pragma once

#include "documents/engine/FinanceSchedules.h"
#include "platform/dao/Forward.h"

// What the schedule routines read of a customer (`Facture`) or supplier
// (`FactureFour`) document header.
struct FinancialHeader {
    bool client = true;
    bool avoir = false;
    QString code;
    QDate date;
    QString codeTiers;
    QString modeReg;
    double retentionRate = 0;
    double totalTTC = 0;
    double netAPayer = 0;
    bool calculEuro = false;
    QDate dateRG;
    bool echeanceCreeDansFinanc = false;

    double retention(int decimales) const;      // none for suppliers and credit notes
    double amountToSchedule(int decimales) const;   // `NetAPayer` less the retention
    FinancialDocument document() const;
};

FinancialHeader readFinancialHeader(const QString& genre, dao::Recordset& entete);
bool isCustomer(const QString& genre);
