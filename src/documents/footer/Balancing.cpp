/*
 * Works out the gap between what a progress chain has billed and its origin's total, and words the
 * dialog shown for such a gap. The amount is signed: above zero the invoice must grow, below zero
 * it must shrink, and zero means there is nothing to balance.
 */
#include "documents/footer/Balancing.h"

#include "core/format/Arrondit.h"
#include "core/format/Numbers.h"

#include <cmath>

double balancingDifference(const FooterFigures& f, bool calculEuro, int decimales)
{
    const double facture = f.totalHT.in(calculEuro) + f.precedent.in(calculEuro);
    // Rounding clears the residue of the subtraction, so that the exact test against 0 in
    // balancingMessage can hold. With an origin of 1000, 600 billed before and 399.98 here, the
    // result is 0.02, to be added.
    return Arrondit(f.htDevis.in(calculEuro) - facture, decimales);
}

QString balancingMessage(double ecart, const QString& devise, int decimales)
{
    QString texte = QStringLiteral("Le solde de la facture permet de garantir le paiement"
                                   "@complet du montant prévu dans le devis d'origine dont"
                                   "@la conversion en Euro a pû générer un écart."
                                   "@@L'application de ce solde implique que vous ayez d'abord"
                                   "@défini un avancement maximal pour l'ensemble des travaux.");
    if (ecart == 0)
        return QStringLiteral("i#") + texte + QStringLiteral("@@Cette facture est déjà soldée.");
    // The sign is carried by the wording (ajouter or déduire), hence the absolute value in the
    // amount.
    texte += QStringLiteral("@@Pour solder cette facturation, il est nécéssaire ")
             + (ecart > 0 ? QStringLiteral("d'ajouter@") : QStringLiteral("de déduire@"))
             + FormateNombre(std::fabs(ecart), decimales) + QLatin1Char(' ') + devise
             + (ecart > 0 ? QStringLiteral(" à cette facture.") : QStringLiteral(" de cette facture."))
             + QStringLiteral("@@Si vous confirmez le solde, une ligne de ce montant sera"
                              "@ajoutée à la fin de la facture sous le compte 75800000"
                              "@Si vous souhaitez modifier le compte associé, cliquez sur"
                              "@le bouton Infos de la ligne correspondante.");
    return QStringLiteral("?#") + texte;
}
