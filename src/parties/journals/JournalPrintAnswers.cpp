/*
 * Answers the numbered messages a print layout sends while it runs. FROMZUVIMPR first offers the
 * message to Reimprime, then dispatches on its number: index choice, a request by keyword, or an
 * amount. The window supplies its current entries through callbacks, and the amounts come from the
 * shared document table, whose current record moves with each lookup. What is not handled is
 * answered by 0.
 */
#include "parties/journals/JournalPrintAnswers.h"

#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"

namespace journals {

namespace {

double nombre(dao::Recordset* rs, const char* champ)
{
    return LitValeurChamp(rs, QString::fromLatin1(champ)).toDouble();
}

bool booleen(dao::Recordset* rs, const char* champ)
{
    return LitValeurChamp(rs, QString::fromLatin1(champ)).toBool();
}

} // namespace

// Message 11 counts as handled even when no callback is set. An absent or empty first argument
// becomes a null QChar.
bool Reimprime(int msg, const std::function<void(QChar)>& reimprime, const QVariantList& arg)
{
    if (msg != 11)
        return false;
    if (reimprime) {
        const QString sortie = arg.value(0).toString();
        reimprime(sortie.isEmpty() ? QChar() : sortie.at(0));
    }
    return true;
}

QVariant JournalPrintAnswers::FROMZUVIMPR(int msg, const QVariantList& arg)
{
    if (Reimprime(msg, reimprime, arg))
        return 0;
    // Estimates have no amounts to compute here, so messages 1 and 3 fall through to 0 for them.
    const bool factures = journal_ != Journal::Devis;
    switch (msg) {
    case 1:
        if (factures && documents)
            documents->SetIndex(QStringLiteral("Code"));
        break;
    case 2:
        return demande(arg.value(0).toString().trimmed().toUpper());
    case 3:
        if (factures)
            return montant(arg.value(0).toInt(), arg.value(1).toString());
        break;
    default:
        break;
    }
    return 0;
}

// The keyword arrives trimmed and in upper case, so the comparisons can be exact.
QVariant JournalPrintAnswers::demande(const QString& mot)
{
    if (mot == QLatin1String("INITREQUETE"))
        return criteres ? TexteSelection(criteres()) : QString();
    // Without a callback the answer is "O".
    if (mot == QLatin1String("AVECRG") && journal_ == Journal::Ventes)
        return avecRG ? avecRG() : QStringLiteral("O");
    if (mot == QLatin1String("LISTEVIDE")) {
        AfficheMessage(journal_ == Journal::Devis
                           ? QStringLiteral("i#Aucun devis ne correspond@aux critères spécifiés.")
                           : QStringLiteral("i#Aucune facture ne correspond@aux critères spécifiés."),
                       titre);
    }
    return 0;
}

double JournalPrintAnswers::montant(int code, const QString& document)
{
    // The search also positions the table: the reads below take their values from the record it
    // found. It relies on the "Code" index; a missing table or invoice gives 0.
    if (!documents || !ChercheCle(documents, QStringLiteral("="), {document}))
        return 0;
    dao::Recordset* rs = documents;
    if (journal_ == Journal::Ventes) {
        FactureVente f;
        f.TotalHTNet = nombre(rs, "TotalHTNet");
        f.TotalTVA = nombre(rs, "TotalTVA");
        f.TotalTTC = nombre(rs, "TotalTTC");
        f.Acompte = nombre(rs, "Acompte");
        f.RG = nombre(rs, "RG");
        f.Avoir = booleen(rs, "Avoir");
        f.CalculEuro = booleen(rs, "CalculEuro");
        return MontantVente(f, code, monnaie);
    }
    FactureAchat f;
    f.TotalHT = nombre(rs, "TotalHT");
    f.TotalTVA = nombre(rs, "TotalTVA");
    f.TotalTTC = nombre(rs, "TotalTTC");
    f.TotalNet = nombre(rs, "TotalNet");
    f.Avoir = booleen(rs, "Avoir");
    f.CalculEuro = booleen(rs, "CalculEuro");
    return MontantAchat(f, code, monnaie);
}

} // namespace journals
