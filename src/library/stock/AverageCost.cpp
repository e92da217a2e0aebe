/*
 * Computes how a stock movement changes the quantity held and its average price.
 */
#include "library/stock/AverageCost.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"

double MoyenneApresEntree(double pamp, double stock, double quantite, double prix)
{
    // A negative stock has no value to weigh, so a positive entry price becomes the average.
    if (stock < 0)
        return prix > 0 ? prix : pamp;
    // 10 held at 5 and 10 entered at 7 give 120 / 20 = 6.
    const double value = pamp * stock + quantite * prix;
    stock += quantite;
    if (stock <= 0)
        return pamp;
    const double price = Arrondit(value / stock, NombreDecimales("P"));
    return price > 0 ? price : pamp;
}

double MoyenneApres(double pamp, double stock, const QString& type, double quantite, double prix)
{
    return type == QLatin1String("E") ? MoyenneApresEntree(pamp, stock, quantite, prix) : pamp;
}

double EffetSurStock(const QString& type, double quantite)
{
    return type == QLatin1String("E") ? quantite : -quantite;
}
