#pragma once

#include "documents/lineimport/ZuvFile.h"

#include <QString>

namespace lineimport {

// The scale of a measured value: how many of the export's units make one of
// the document's (1, 10, 100, ... 1000000).
double scaleOf(double x);

// The scale of one detail, from its measures.
double detailScale(const ZuvDetail& d);

struct ZuvQuantity {
    QString formule; // survey text, lines separated by CR LF
    double quantite = 1;
};

// The survey formula and quantity of an element from its details.
ZuvQuantity buildFormula(const ZuvElement& e);

} // namespace lineimport
