#pragma once

#include <QString>
#include <QVariant>

#include <array>

namespace pricelibs {

// What the order form for the Batiprix diskettes prints: the diskettes
// ticked and their format ("3" or "5").
struct BonCommandeBatiprix {
    std::array<bool, 6> disquettes{};
    QString format = QStringLiteral("3");

    int nombre() const;
    // The value of a variable of the layout: 1 the format, 2 the count,
    // 3 to 8 a cross for each diskette unless all six are ordered, 9 a
    // cross for all six.
    QVariant valeur(int variable) const;
};

} // namespace pricelibs
