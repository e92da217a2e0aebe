/*
 * Answers the questions a layout asks while a supplier order prints, dispatching on the message
 * number and then on the first argument. Message 1 restarts the count that message 2 advances, so
 * it has to come first when the same object prints again. Amounts are worked out from the fields
 * the reader returns, a line's by the same function as at entry.
 */
#include "purchasing/orders/OrderPrintAnswers.h"

#include "company/information/VatNumber.h"
#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "purchasing/orders/LigneCommande.h"

namespace purchasing {

OrderPrintAnswers::OrderPrintAnswers(QString code, LitChamp champ) : code_(std::move(code)), champ_(std::move(champ))
{
}

double OrderPrintAnswers::nombre(const QString& source, const QString& champ) const
{
    // Without a reader, or for a value that is no number, the figure is 0 and the amounts built on
    // it follow.
    return champ_ ? champ_(source, champ).toDouble() : 0;
}

QVariant OrderPrintAnswers::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    const QVariant question = ARG.value(0);
    switch (Msg) {
    case 1:
        // Back to zero so that the next request for the code gets it instead of the end mark.
        demandesCode_ = 0;
        return {};
    case 2:
        // One document per edition: the code once, then nothing more.
        if (question.toString().compare(QLatin1String("CODECOURANT"), Qt::CaseInsensitive) == 0)
            return demandesCode_++ == 0 ? QVariant(code_) : QVariant(QStringLiteral("_VIDE"));
        // The layout has no headings: it hands over the SIRET it prints.
        if (question.toString().compare(QLatin1String("TVAINTRACOMMUNAUTAIRE"), Qt::CaseInsensitive) == 0)
            return company::numeroTvaIntracommunautaire(ARG.value(1).toString());
        return {};
    case 3:
        if (question.toInt() == 1)
            return MontantLigne(nombre(QStringLiteral("Ligne"), QStringLiteral("PA")),
                                nombre(QStringLiteral("Ligne"), QStringLiteral("Remise")),
                                nombre(QStringLiteral("Ligne"), QStringLiteral("Qte")));
        // The net to pay is what the order holds; a header written without
        // one reads as 0.
        if (question.toInt() == 2)
            return Arrondit(nombre(QStringLiteral("Commande"), QStringLiteral("TotalTTC"))
                                - nombre(QStringLiteral("Commande"), QStringLiteral("NetAPayer")),
                            NombreDecimales("T"));
        return {};
    case 7:
        return FormatQuantiteImpression();
    default:
        return {};
    }
}

QString FormatQuantiteImpression()
{
    const int q = NombreDecimales("Q");
    // Two quantity decimals give "#,0.00;;# 2"; none give "#,0.;;# 4".
    return QStringLiteral("#,0.") + QString(q, QLatin1Char('0')) + QStringLiteral(";;# ") + QString::number(4 - q);
}

} // namespace purchasing
