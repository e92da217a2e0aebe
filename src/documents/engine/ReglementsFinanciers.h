#pragma once

#include "company/services/PaymentsReader.h"
#include "documents/engine/FinanceSchedules.h"
#include "platform/dao/Forward.h"

#include <QDate>
#include <QList>
#include <QString>

// A payment or a deposit entered on a document.
struct SaisieReglement {
    QDate DateReglement;
    QDate DateEcheance; // the payment date when empty
    QString ModeP;
    double Montant = 0;
    QString Journal;
    QString Libelle;    // a new deposit is labelled "Acompte" when empty
    long NumRgl = 0;    // the payment changed (keeping what is not given); 0 writes a new one
};

// Each writes the payment to the finance program and gives back its number
// in `saisie.NumRgl`. True with nothing done while the link is off or the
// document kind stays out of the finance program; false once the refusal
// was shown.
bool TransmetReglementFinancier(dao::Database& db, const FinancialDocument& document, SaisieReglement& saisie);
bool TransmetAcompteFinancier(dao::Database& db, const FinancialDocument& document, SaisieReglement& saisie);

// False once the refusal was shown; true while the link is off.
bool SupprimeReglement(long numRgl);

struct ReglementDocument : Reglement, SuiviReglement {};

// The payments the finance program holds for the document, in their order.
QList<ReglementDocument> LitReglements(const FinancialDocument& document);

// What became of a payment on the finance side, or "".
QString LibelleEtatReglement(const SuiviReglement& reglement);
