/*
 * Turns the criteria of the dialog into the WHERE and ORDER BY text that selects a journal's
 * documents. TexteSelection collects one condition per criterion, each helper returning an empty
 * string when its criterion restricts nothing, then joins what is left. Codes and dates pass
 * through the literal functions so that they suit the SQL dialect.
 */
#include "parties/journals/SelectionJournal.h"

#include "core/format/Dates.h"
#include "core/format/SqlText.h"

namespace journals {

namespace {

// Nothing when the field is blank and no code is marked.
QString conditionCode(const QString& colonne, const ChampCode& champ)
{
    // A typed code wins over the marked ones and is compared with LIKE; marked codes are matched
    // with IN.
    if (!champ.code.isEmpty())
        return colonne + QStringLiteral(" LIKE ") + LitteralCode(champ.code);
    if (!champ.selection)
        return QString();
    QStringList litteraux;
    for (const QString& code : champ.marques)
        if (!code.isEmpty())
            litteraux << LitteralCode(code);
    if (litteraux.isEmpty())
        return QString();
    // Both places are filled in one call, so a "%1" inside a code is not taken for a marker. Marks
    // A1 and B2 give (Code IN ('A1', 'B2')).
    return QStringLiteral("(%1 IN (%2))").arg(colonne, litteraux.join(QStringLiteral(", ")));
}

QString conditionType(const Criteres& c)
{
    // Tested before the journal is looked at, because "T" means no restriction for invoices and
    // estimates alike.
    if (c.type.isEmpty() || c.type.compare(QStringLiteral("T"), Qt::CaseInsensitive) == 0)
        return QString();
    if (c.journal == Journal::Devis)
        return QStringLiteral("(Etat = %1)").arg(c.type.left(1));
    // True is stored as -1 in this dialect's yes/no columns.
    if (c.type.compare(QStringLiteral("A"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("(Avoir = -1)");
    return QStringLiteral("(Avoir = 0)");
}

// A letter counts only in the journals named beside it; "R" and whatever else is left sort by
// Code.
QString colonneClassement(const Criteres& c)
{
    const QString lettre = c.classement.left(1).toUpper();
    if (lettre == QLatin1String("D"))
        return QStringLiteral("Date");
    if (lettre == QLatin1String("C") && c.journal != Journal::Achats)
        return QStringLiteral("Nom");
    if (lettre == QLatin1String("F") && c.journal == Journal::Achats)
        return QStringLiteral("CodeFou");
    if (lettre == QLatin1String("E") && c.journal == Journal::Devis)
        return QStringLiteral("Etat");
    return QStringLiteral("Code");
}

} // namespace

QString LitteralDate(const QVariant& valeur)
{
    const QVariant date = ValideDate(valeur);
    if (date.isNull())
        return QString();
    // The dialect reads the month first: 5 March 2024 gives #03/05/2024#.
    return date.toDate().toString(QStringLiteral("'#'MM/dd/yyyy'#'"));
}

QString LitteralCode(const QString& code)
{
    return sqlText(code, QLatin1Char('\''));
}

QString TexteSelection(const Criteres& c)
{
    const bool achats = c.journal == Journal::Achats;
    QStringList conditions;
    // For purchases the documents criterion holds suppliers, hence the other column.
    conditions << conditionCode(achats ? QStringLiteral("CodeFou") : QStringLiteral("Code"), c.documents);
    conditions << QStringLiteral("(Date BETWEEN %1 AND %2)").arg(LitteralDate(c.debut), LitteralDate(c.fin));
    if (!achats)
        conditions << conditionCode(QStringLiteral("CodeClient"), c.clients);
    conditions << conditionType(c);
    // Empty conditions must go before the join or they would leave a stray AND. The date condition
    // is always present, so WHERE is never left bare.
    conditions.removeAll(QString());
    return QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ")
           + colonneClassement(c);
}

} // namespace journals
