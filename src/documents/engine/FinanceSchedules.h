#pragma once

#include "documents/engine/DueDateRows.h"
#include "documents/engine/LigneEcheance.h"
#include "platform/dao/Forward.h"

#include <memory>

// The financial services the documents call, with the link to the finance
// program off: schedules live in `FinancEcheancier` of the company database.

// "FC", "AC", "FF" or "AF" from the party ("C" or "F") and the credit-note flag.
QString TypeDocumentFinancier(const QString& tiers, bool avoir);

// The schedule of `montant` under the payment terms `code`, dated from `date`;
// terms without lines give one cash due date. -1, with an empty schedule and
// the reason in `erreur`, when a line's date cannot be computed.
int EcheancesModeReglement(dao::Database& db, const QDate& date, const QString& code, double montant,
                           DueDates& echeances, int decimales, QString* erreur = nullptr);

// Gives every due date but the retention one its share of `montant`; the
// rounding remainder goes to the first that is not zero.
void RepartitMontantEcheances(double montant, DueDates& echeances, int decimales);

struct FinancialDocument {
    QString TypeDoc;
    QString NumeroDoc;
    QString CodeTiers;
    QString Devise; // "E" or "F"
    QDate DateDocument;
};

// Mode 2 loads the stored schedule (one due date of 100 % on the document
// date when none is stored); false when the financial side has matched it.
// Mode 3 replaces the stored schedule with `echeances`, row for row, in one
// transaction.
bool EcritEcheances(dao::Database& db, int mode, const FinancialDocument& document, DueDates& echeances,
                    bool& echeanceCreeDansFinanc);

// The stored schedules of many documents: a run opens them once and hands
// them to the calls below.
std::unique_ptr<DueDateRows> openDueDates(dao::Database& db);

// False, with its message, when a payment was received against the document's due dates.
bool VerifieEcheancesPointees(dao::Database& db, const QString& typeDoc, const QString& code, QString& message);
bool VerifieEcheancesPointees(DueDateRows& echeances, const QString& typeDoc, const QString& code, QString& message);

// True when the finance program has matched a payment against the document.
bool EcheancesPointeesParFinancier(const QString& typeDoc, const QString& code);
// True while a due date of the document is not settled: something still owed
// on an invoice, credit not used up on a credit note.
bool EcheancesNonSoldees(DueDateRows& echeances, const QString& typeDoc, const QString& code);

bool SupprimeEcheancesDocument(dao::Database& db, const QString& typeDoc, const QString& code);
bool SupprimeEcheancesDocument(DueDateRows& echeances, const QString& typeDoc, const QString& code);
