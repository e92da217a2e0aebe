/*
 * Decides whether the chosen options make a run possible and words the messages around it. The
 * texts depend only on the arguments, and texteConfirmation expects options that refusOptions has
 * let through.
 */
#include "estimate_tools/estimateupdate/UpdateOptions.h"

namespace estimateupdate {

QString refusOptions(const Options& o)
{
    if (!o.tarifs && !o.tva)
        return QStringLiteral("i#Le traitement ne peut s'effectuer que si vous avez@sélectionné au moins un type "
                              "d'actualisation.@@Veuillez cocher l'option 'Tarifs' et/ou 'TVA'@avant de lancer "
                              "l'actualisation des devis.");
    // Reached without "Tarifs" only when "TVA" is ticked, which then needs at least one of its
    // three modes; `comptes` alone does not count. With "Tarifs" ticked, VAT without a mode is
    // accepted, as the prices still give the run something to do.
    if (!o.tarifs && !o.tauxDossier && !o.codesFiches && !o.tauxUnique)
        return QStringLiteral("i#L'actualisation de la TVA ne peut s'effectuer que@si vous avez sélectionné au moins "
                              "une option@à appliquer lors du traitement.");
    return QString();
}

QString texteConfirmation(const Options& o, Portee portee, const QString& code)
{
    QString t = QStringLiteral("?#");
    if (o.tarifs && o.tva)
        t += QStringLiteral("Confirmez-vous l'actualisation des prix et@des taux de TVA ");
    else if (o.tarifs)
        t += QStringLiteral("Confirmez-vous l'actualisation des prix@");
    else
        t += QStringLiteral("Confirmez-vous l'actualisation des taux@de TVA ");
    // The code is quoted for a single estimate only.
    switch (portee) {
    case Portee::UnDevis: return t + QStringLiteral("du devis '") + code + QStringLiteral("' ?");
    case Portee::Selection: return t + QStringLiteral("des devis sélectionnés ?");
    case Portee::Tous: break;
    }
    return t + QStringLiteral("de tous les devis ?");
}

QString texteAucunActualise(int total)
{
    return QStringLiteral("i#0 / %1 devis actualisé.").arg(total);
}

} // namespace estimateupdate
