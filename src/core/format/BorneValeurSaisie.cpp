/*
 * Forces a number into the closed range of its kind, writing to the caller's variable only when it
 * lies outside: 1200 under kind 6 becomes 999.9999 and the answer is true.
 */
#include "core/format/BorneValeurSaisie.h"

namespace {

bool clampValue(double& valeur, double minimum, double maximum)
{
    if (valeur < minimum) {
        valeur = minimum;
        return true;
    }
    if (valeur > maximum) {
        valeur = maximum;
        return true;
    }
    return false;
}

} // namespace

bool BorneValeurSaisie(int genre, double& valeur)
{
    switch (genre) {
    case 6: return clampValue(valeur, 0, 999.9999);
    case 8: return clampValue(valeur, -999.9999, 999.9999);
    case 9: return clampValue(valeur, 0, 999.999999);
    case 25: return clampValue(valeur, -999.99, 999.99);
    // A kind without a range leaves the number untouched.
    default: return false;
    }
}
