/*
 * Spreads the gap between a sum and its target over the non-zero amounts, in passes. The step is
 * an equal share of the gap, at least one unit of the last decimal, and the walk stops as soon as
 * the rounded sum fits. The caller's amounts change in place.
 */
#include "documents/engine/AjusteVentilation.h"

#include "core/format/Arrondit.h"

#include <cmath>

namespace {

// Enough passes for any breakdown the documents hold; past them the walk
// would only circle on amounts that reached zero.
constexpr int passesMax = 64;

double sumOf(std::span<const double> montants)
{
    double s = 0;
    for (double m : montants)
        s += m;
    return s;
}

} // namespace

void AjusteVentilation(double cible, std::span<double> montants, int decimales)
{
    if (montants.empty())
        return;
    const double unite = std::pow(10.0, -decimales);
    double total = sumOf(montants);
    int nonNuls = 0;
    for (double m : montants)
        if (m != 0)
            ++nonNuls;
    // With nothing to share over, the first amount takes the whole target.
    if (nonNuls == 0) {
        montants[0] = cible;
        return;
    }
    auto ecart = [&] { return Arrondit(total - cible, decimales); };
    auto ajuste = [&] { return std::fabs(ecart()) < unite * 0.5; };

    for (int passe = 0; passe < passesMax && !ajuste(); ++passe) {
        const double difference = ecart();
        // For 33.33 three times and a target of 100, the share rounds to 0, so the step becomes
        // 0.01 and the first amount ends at 33.34.
        double pas = Arrondit(std::fabs(difference) / nonNuls, decimales);
        if (pas < unite)
            pas = unite;
        if (difference < 0)
            pas = -pas;
        bool touche = false;
        for (double& m : montants) {
            if (ajuste())
                return;
            if (m == 0)
                continue;
            m -= pas;
            total -= pas;
            touche = true;
        }
        if (!touche)
            break;
    }
    if (ajuste())
        return;
    for (double& m : montants) {
        if (m != 0) {
            m -= ecart();
            return;
        }
    }
    montants[0] -= ecart();
}
