#pragma once

#include "documents/footer/FooterFigures.h"

#include <QString>

// The franc/euro balancing of a progress invoice whose origin was kept in
// the other currency: what the chain still owes against the origin's total,
// in the document's currency.
double balancingDifference(const FooterFigures& figures, bool calculEuro, int decimales);

// The question (or, for a difference of 0, the information) shown before
// balancing.
QString balancingMessage(double ecart, const QString& devise, int decimales);
