#pragma once

#include <QDate>
#include <QString>

namespace finance {

// The properties of one due date, as the finance program's object reads
// and writes them.
struct DueDateFields {
    QDate vDateE;
    QString vLibelle;
    QString vModeP;
    double VMtDev = 0;
    QString VCodeDev;
    QString vCompte;
    QString vCode;
    QDate vDateP;
    QString vNumGest;
    QString vRefDoc;
    QString VTypeTiers;
    bool vflRG = false;
    long VNumero = 0;
};

} // namespace finance
