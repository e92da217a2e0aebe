#pragma once

#include <QDate>
#include <QList>
#include <QString>

// One due date of a schedule, as the financial services exchange it.
struct LigneEcheance {
    QDate DateEcheance;
    double Pourcentage = 0;
    double Montant = 0;
    QString ModeP;
    bool Manuelle = false;
    bool FlRG = false;
    // The payment-terms line the date came from and its rule.
    QString CodeModeReg;
    int Lig = 0;
    int NJ = 0;
    QString TypeP;
    int Jour = 0;
    bool MoisEntier = false;
    QDate DateReference;
    // Payment part.
    QDate DateP;
    double MontantRegle = 0;
    QString Etat = QStringLiteral("N");
};

using DueDates = QList<LigneEcheance>;
