#pragma once

#include "documents/engine/LigneEcheance.h"

// The due-date schedule of an invoice as the footer edits it: the lines of
// the grid, the retention entry apart.

// The later of the document date and today.
QDate defaultDueDate(const QDate& dateDocument, const QDate& today);

// The total of the lines, the retention entry left out.
double scheduleTotal(const DueDates& echeances, int decimales);

// A due date before the document's is refused.
bool dueDateOk(const QDate& date, const QDate& dateDocument);

// A typed amount: the line's share of the net after retention.
void setDueAmount(LigneEcheance& e, double montant, double netApresRG);

// A line left: with no amount it loses its mode and date; otherwise an
// empty mode becomes "C" and an empty date the default one.
void completeDueLine(LigneEcheance& e, const QDate& defaut);

// What "Complément" puts into line `index`: the amount still missing, the
// line's own amount counted, never below 0.
double complementAmount(const DueDates& echeances, int index, double netApresRG, int decimales);

// The schedule read back, without its retention entry.
DueDates withoutRetention(DueDates echeances);

// The schedule as it is written: the lines with an amount, then, when an
// amount is retained, its due date (`dateRG`, today when empty) in mode "C".
DueDates scheduleToWrite(const DueDates& echeances, double retenue, double rg, const QDate& dateRG,
                         const QDate& today);
