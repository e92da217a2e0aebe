#pragma once

#include <QString>

#include <vector>

namespace accountingtransfer {

// One record of a piece as the entries compute it: a positive amount is a
// debit, a negative one a credit.
struct PieceRecord {
    QString account;
    double amount = 0;
    QString shortLabel;
    // Put before the piece's label in the long label (VAT records); the
    // whole long label when `longLabel` is set.
    QString labelPrefix;
    QString longLabel;
    bool thirdParty = false; // customer, supplier or retention record
};

using Piece = std::vector<PieceRecord>;

// Balance of a piece (debits minus credits).
double pieceBalance(const Piece& piece);

} // namespace accountingtransfer
