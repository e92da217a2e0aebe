#pragma once

#include <QDate>
#include <QString>

namespace finance {

// The properties of one payment (a credit note, a payment or a deposit
// entered on a document), as the finance program's object reads and
// writes them.
struct PaymentFields {
    QString vCode;      // the customer or supplier
    QString vProvfic;   // the document's finance code
    QString VCodeDev;
    QDate vDateR;
    QDate vDateE;
    bool VflAvoir = false;
    bool VflAcompte = false;
    QString vJournal;
    QString vLibelle;
    QString vModeP;
    double VMtDev = 0;
    QString vRefDoc;
    QString VTypeTiers; // "C" or "F"
    QString vNumGest;
    QString vRib[4];
    QString vCompte;
    QString VDomi;
    long vNumRgl = 0;   // given by the dossier when first written
};

} // namespace finance
