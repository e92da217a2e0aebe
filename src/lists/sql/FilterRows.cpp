/*
 * Checks and corrects what is typed in the rows of a filter dialog, and derives the sort text and
 * the "filter in use" state from them. A value is split or kept whole according to its operator,
 * each part is tested against the field's type, and only then are the value and operator adjusted.
 * Nothing is displayed here: a refusal travels back as the message of the result.
 */
#include "lists/sql/FilterRows.h"

#include "lists/sql/QueryText.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Conversions.h"

namespace lists {

namespace {

const QString kBetweenMessage = QStringLiteral(
    "!#Erreur dans la formule 'ENTRE', on ne peut entrer que deux valeurs séparées@ par une virgule.");
const QString kDateMessage = QStringLiteral("!#Le format saisi doit être de type date.");
const QString kNumberMessage = QStringLiteral("!#Le format saisi doit être de type numérique.");
const QString kBooleanMessage =
    QStringLiteral("!#Seules les saisies '0', '-1', @'True', 'False', 'Vrai' et 'Faux' sont acceptées.");
const QString kBooleanListMessage =
    QStringLiteral("!#On ne peut pas sélectionner des booleens@ avec les opérateurs 'COMME', 'ENTRE' et 'DANS'");

// The DAO type numbers run from Integer through Long, Currency and Single to Double, so a range
// test covers them.
bool isNumberType(int type)
{
    return type >= dao::dbInteger && type <= dao::dbDouble;
}

// The message refusing one part, empty when it fits the type.
QString partMessage(int type, const QString& part)
{
    if (type == dao::dbDate)
        return runtime::IsDate(part.trimmed()) ? QString() : kDateMessage;
    if (isNumberType(type)) {
        // Only this copy is changed: "12.5" is tested as "12,5" while the caller's text keeps its
        // point.
        QString n = part.trimmed();
        const int dot = int(n.indexOf(QLatin1Char('.')));
        if (dot >= 0)
            n[dot] = QLatin1Char(',');
        return runtime::IsNumeric(n) ? QString() : kNumberMessage;
    }
    if (type == dao::dbBoolean) {
        static const QStringList accepted = {QStringLiteral("0"),    QStringLiteral("-1"),   QStringLiteral("TRUE"),
                                             QStringLiteral("FALSE"), QStringLiteral("VRAI"), QStringLiteral("FAUX")};
        return accepted.contains(part.trimmed().toUpper()) ? QString() : kBooleanMessage;
    }
    // Types without a rule of their own accept any text.
    return {};
}

} // namespace

QString operatorForFieldType(int type)
{
    return type == dao::dbText ? QStringLiteral("Comme") : QStringLiteral(">=");
}

ValueCheck checkFilterValue(int type, const QString& operatorText, const QString& valeur)
{
    // Starts as accepted, with value and operator unchanged; the early returns below rely on this.
    ValueCheck check{{}, valeur, operatorText};
    // An empty box holds no criterion value to refuse.
    if (valeur.trimmed().isEmpty())
        return check;
    const QString op = operatorText.trimmed().toUpper();
    const bool list = op == QLatin1String("ENTRE") || op == QLatin1String("DANS") || op == QLatin1String("COMME");
    // With "=", "12,5" is one number; with "Dans" it is two values, 12 and 5.
    const QStringList parts = list ? valeur.split(QLatin1Char(',')) : QStringList{valeur};
    if (op == QLatin1String("ENTRE") && parts.size() != 2) {
        check.message = kBetweenMessage;
        return check;
    }
    for (const QString& part : parts) {
        check.message = partMessage(type, part);
        // The first refused part ends the check, and its message is the one returned.
        if (!check.accepted())
            return check;
    }
    if (isNumberType(type) && !list) {
        const int dot = int(check.valeur.indexOf(QLatin1Char('.')));
        if (dot >= 0)
            check.valeur[dot] = QLatin1Char(',');
    }
    // Reached only when each part is a valid boolean. "True,False" is refused, as is any "Entre",
    // which has two parts by now. A lone "True" under "Comme" or "Dans" is kept and its operator
    // becomes "=".
    if (type == dao::dbBoolean && list) {
        if (parts.size() > 1)
            check.message = kBooleanListMessage;
        else
            check.operatorText = QStringLiteral("=");
    }
    return check;
}

QString filterOrderBy(const QList<SortRow>& rows, bool sortingShown)
{
    if (!sortingShown)
        return {};
    QStringList items;
    // Row order is sort precedence: A, then B descending, gives "A,B DESC". Rows without a field
    // leave no stray comma.
    for (const SortRow& r : rows) {
        if (r.champ.trimmed().isEmpty())
            continue;
        items << (r.descending ? r.champ + QStringLiteral(" DESC") : r.champ);
    }
    return items.join(QLatin1Char(','));
}

bool filterHoldsData(const QList<SortRow>& rows, bool sortingShown, const QString& defaultSortReference,
                     const QStringList& criteriaTexts)
{
    if (sortingShown) {
        // A second sort field counts even when the first is the default one.
        if (rows.size() > 1 && !rows[1].champ.trimmed().isEmpty())
            return true;
        if (!rows.isEmpty() && !rows[0].champ.trimmed().isEmpty()) {
            // Without a default sort field, any first field counts as a sort.
            const bool isDefault = !defaultSortReference.isEmpty() && sameReference(rows[0].champ, defaultSortReference);
            if (!isDefault || rows[0].descending)
                return true;
        }
    }
    // Criteria count whether or not sorting is shown.
    for (const QString& t : criteriaTexts)
        if (!t.trimmed().isEmpty())
            return true;
    return false;
}

} // namespace lists
