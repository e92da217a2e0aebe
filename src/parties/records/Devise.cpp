/*
 * Converts amounts between francs and euros at one rate, rounding the converted side and leaving
 * the given one as entered.
 */
#include "parties/records/Devise.h"

#include "core/format/Arrondit.h"

double francsToEuros(double francs, double taux, int decimales)
{
    // A rate of 0 cannot divide: the amount comes back unchanged and unrounded. At 6.55957 with 2
    // decimals, 100 francs give 15.24.
    return taux == 0 ? francs : Arrondit(francs / taux, decimales);
}

double eurosToFrancs(double euros, double taux, int decimales)
{
    return Arrondit(euros * taux, decimales);
}

MontantDevise MontantDevise::depuis(double valeur, bool enEuro, double taux, int decimales)
{
    MontantDevise m;
    if (enEuro) {
        m.euros = valeur;
        m.francs = eurosToFrancs(valeur, taux, decimales);
    } else {
        m.francs = valeur;
        m.euros = francsToEuros(valeur, taux, decimales);
    }
    return m;
}

double convertCurrency(double valeur, bool deEuro, bool versEuro, double taux, int decimales)
{
    // Same currency: no rounding either.
    if (deEuro == versEuro)
        return valeur;
    return versEuro ? francsToEuros(valeur, taux, decimales) : eurosToFrancs(valeur, taux, decimales);
}
