/*
 * Checks the footer's figures before a save and answers with what the footer should do next. The
 * checks run in a fixed order, cost, negative net, then schedule, and the first one that fails
 * decides the result. Messages go through the caller's callback, so nothing here depends on a
 * window.
 */
#include "documents/footer/FooterValidation.h"

#include "core/format/Numbers.h"

#include <cmath>

namespace {

QString amount(double v, int decimales)
{
    // The sign is dropped because the messages state the sum itself: a net of -120 is announced as
    // a credit note of 120.
    return FormateNombre(std::fabs(v), decimales);
}

} // namespace

Validation validateFooter(const ValidationFigures& v, const AskUser& ask, int dec)
{
    const QString validation = QStringLiteral("Validation");
    // The user confirms the cost inconsistency alone: the checks that follow
    // still apply.
    if (!v.progressChain && v.totalHT < v.deb) {
        const int r = ask(QStringLiteral("!#Le montant total HT est inférieur au déboursé !@Confirmez-vous cette incohérence ?"),
                          QStringLiteral("Attention"), QStringLiteral("&Oui;+-&Non"));
        // Button 1 is Oui; any other answer sends the user back to the prices.
        if (r != 1)
            return Validation::FocusPriceUpdate;
    }
    if (v.netAPayer < 0) {
        // With a net total of 100, footer lines of -150 stop here, while -80 goes on to the next
        // tests.
        if (v.postes < 0 && -v.postes > v.totalHT) {
            ask(QStringLiteral("!#Le montant ne peut être négatif !@La remise issue des postes complémentaires@est trop importante."),
                validation, QString());
            return Validation::OpenFooterLines;
        }
        if (v.totalTTC < 0) {
            const int r = ask(QStringLiteral("i#Le montant restant à payer est négatif. Ce montant@correspond à un avoir dû au client : ")
                                  + v.client + QStringLiteral(".@@Pour gérer le règlement de ce montant, créez une@facture de type Avoir d'un montant de : ")
                                  + amount(v.netAPayer, dec) + QLatin1Char(' ') + v.devise + QStringLiteral(" Net."),
                              QStringLiteral("Avoir"), QStringLiteral("+&Ok;-&Annuler"));
            // A credit owed has no schedule to add up.
            return r == 1 ? Validation::Accepted : Validation::Refused;
        }
        if (v.acompte > v.totalTTC) {
            ask(QStringLiteral("!#Le montant ne peut être négatif !@Le montant de l'acompte ne doit pas être@supérieur au total T.T.C."),
                validation, QString());
            return Validation::Refused;
        }
    }
    // Half a unit of the last decimal is the tolerance: with 2 decimals a gap of 0.005 or more is
    // refused, so floating-point residue passes.
    if (v.facture && std::fabs(v.echeances - v.netApresRG) >= 0.5 * std::pow(10.0, -dec)) {
        ask(QStringLiteral("!#Le montant total des échéances doit correspondre@au Net à payer après R.G. du document : ")
                + amount(v.netApresRG, dec) + QLatin1Char(' ') + v.devise
                + QStringLiteral(" Net.@@Utiliser le bouton Solde (F5) pour solder le montant restant."),
            QStringLiteral("Echéancier"), QString());
        return Validation::FocusSchedule;
    }
    return Validation::Accepted;
}
