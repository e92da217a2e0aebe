/*
 * Turns the criterion rows of a filter into an SQL condition, the parameters clause it needs and a
 * FROM text widened by the joins it calls for. Each row is handled in turn: its table is joined,
 * its field's type is looked up, and its value is formatted for that type and operator. `from` and
 * the parameter table carry over from row to row, so later rows build on earlier ones. A malformed
 * "Entre" shows a message and ends the work with `valid` false.
 */
#include "lists/sql/FilterSql.h"

#include "core/messages/AfficheMessage.h"
#include "lists/sql/FieldInfo.h"
#include "lists/sql/QueryText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QRegularExpression>
#include <QStringList>

namespace lists {

namespace {

QString bracketed(const QString& name)
{
    // Stripping first gives "Clients" and "[Clients]" the same form.
    return QLatin1Char('[') + withoutBrackets(name) + QLatin1Char(']');
}

// Whether the FROM text already reads the table, however it is written.
bool fromHolds(const QString& from, const QString& table)
{
    // The name must stand between blanks, brackets, parentheses, commas or the ends of the text,
    // so "Client" is not found in "[Clients]". It is escaped because a table name may hold
    // characters that mean something in a pattern.
    const QRegularExpression word(QStringLiteral("(^|[\\s(\\[,])") + QRegularExpression::escape(withoutBrackets(table))
                                      + QStringLiteral("($|[\\s)\\],])"),
                                  QRegularExpression::CaseInsensitiveOption);
    return from.contains(word);
}

void refuseBetween()
{
    AfficheMessage(QStringLiteral("!#Erreur dans la formule 'ENTRE', on ne peut entrer que deux valeurs séparées@ par une virgule."),
                   QStringLiteral("Erreur saisie"));
}

} // namespace

void joinTable(dao::Database* db, QString& from, const QString& mainTable, const QString& table)
{
    // Two criteria on the same table must not join it twice, and the main table is there from the
    // start.
    if (withoutBrackets(table).compare(withoutBrackets(mainTable), Qt::CaseInsensitive) == 0 || fromHolds(from, table))
        return;
    const dao::Relations relations = db->Relations();
    const QString main = bracketed(mainTable).toUpper();
    const QString other = bracketed(table).toUpper();
    for (int i = 0; i < relations.Count(); ++i) {
        const dao::Relation r = relations[i];
        const QString primary = bracketed(r.Table()).toUpper();
        const QString foreign = bracketed(r.ForeignTable()).toUpper();
        // The relation may run either way between the two tables. The first match is used; without
        // one `from` stays as it is.
        const bool matches = (primary == main && foreign == other) || (primary == other && foreign == main);
        if (!matches)
            continue;
        // Access SQL wants earlier joins in parentheses before another is added: "( A LEFT JOIN B
        // ON ... ) LEFT JOIN C ON ...". A FROM text that is just the main table needs none.
        if (withoutBrackets(from.trimmed()).compare(withoutBrackets(mainTable), Qt::CaseInsensitive) != 0)
            from = QStringLiteral("( ") + from + QStringLiteral(" )");
        QStringList on;
        const dao::Fields fields = r.Fields();
        for (int f = 0; f < fields.Count(); ++f)
            on << QLatin1Char('(') + EncadreNomChamp(r.Table(), fields[f].Name()) + QLatin1Char('=')
                    + EncadreNomChamp(r.ForeignTable(), fields[f].ForeignName()) + QLatin1Char(')');
        QString condition = on.join(QStringLiteral(" AND "));
        // A single pair loses its outer parentheses: "(a=b)" becomes "a=b". Several pairs keep
        // theirs around each equality.
        if (on.size() == 1)
            condition = condition.mid(1, condition.size() - 2);
        // A left join keeps the main table's rows that have no related row.
        from += QStringLiteral(" LEFT JOIN ") + other + QStringLiteral(" ON ") + condition;
        return;
    }
}

QStringList criterionOperators()
{
    // ConstruitFiltreSql tests for these same words in upper case; an operator added here without
    // a branch there would be compared as "=".
    return {QStringLiteral("="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("<="),
            QStringLiteral("<>"), QStringLiteral("Entre"), QStringLiteral("Dans"), QStringLiteral("Comme")};
}

SqlFilter ConstruitFiltreSql(dao::Database* db, const QList<FilterCriterion>& lignes, QString& from,
                             const QString& tablePrincipale)
{
    SqlFilter result;
    // Shared by all the rows, so the clause made after the loop covers the parameters of the whole
    // condition.
    ParameterTable parameters;
    for (const FilterCriterion& row : lignes) {
        QString reference = row.champ.trimmed();
        if (reference.isEmpty())
            continue;
        FieldInfo info;
        try {
            const int dot = referenceDotIndex(reference);
            // A bare field name has no table part, so it joins nothing.
            if (db && dot > 0)
                joinTable(db, from, tablePrincipale, reference.left(dot));
            // An unknown field goes on with type 0 and size 0 instead of stopping the filter.
            if (!InfoChamp(db, reference, info))
                info = FieldInfo();
        } catch (const runtime::RuntimeError&) {
            // A field the engine cannot describe is compared as one of no known type.
            info = FieldInfo();
        }
        int type = info.type;
        QString op = row.operatorText.trimmed().toUpper();
        QString value = row.valeur;
        if (op == QLatin1String("=") || op == QLatin1String(">") || op == QLatin1String(">=") || op == QLatin1String("<")
            || op == QLatin1String("<=") || op == QLatin1String("<>")) {
            value = FormateValeurSql(value, type, parameters);
        } else if (op == QLatin1String("ENTRE")) {
            const QStringList bounds = value.split(QLatin1Char(','));
            // Both bounds are required: "10," splits in two but its second part is blank, so it is
            // refused as well.
            if (bounds.size() != 2 || bounds[0].trimmed().isEmpty() || bounds[1].trimmed().isEmpty()) {
                refuseBetween();
                // The result may already hold the conditions of earlier rows, and `from` their
                // joins, so the caller must test `valid` before using either.
                result.valid = false;
                return result;
            }
            op = QStringLiteral("BETWEEN");
            // The parenthesis opened here closes after the second bound, which keeps the AND of
            // BETWEEN apart from the one that links the rows.
            reference = QLatin1Char('(') + reference;
            value = FormateValeurSql(bounds[0].trimmed(), type, parameters) + QStringLiteral(" AND ")
                + FormateValeurSql(bounds[1].trimmed(), type, parameters) + QLatin1Char(')');
        } else if (op == QLatin1String("COMME")) {
            op = QStringLiteral("LIKE");
            if (type == dao::dbDate) {
                value = FormateValeurSql(value, type, parameters);
            } else {
                // A value that already holds one of these characters is taken as the user's own
                // pattern and is neither cut nor completed.
                const bool pattern = value.contains(QLatin1Char(']')) || value.contains(QLatin1Char('?'))
                    || value.contains(QLatin1Char('*'));
                if (!pattern) {
                    if (info.size > 0)
                        value = value.left(info.size);
                    // Makes a "begins with" search. For a field of size 5, "abc" becomes "abc*",
                    // while "abcdefg" is cut to "abcde" and gets no star, since nothing can follow
                    // it. Size 0 means no known limit: the star is added and nothing is cut.
                    if (info.size == 0 || value.size() < info.size)
                        value += QLatin1Char('*');
                }
                // Formatted as text whatever the field's type, because a pattern such as "12*" is
                // not a number.
                int text = dao::dbText;
                value = FormateValeurSql(value, text, parameters);
            }
        } else if (op == QLatin1String("DANS")) {
            op = QStringLiteral("IN");
            QStringList pieces;
            for (const QString& piece : value.trimmed().split(QLatin1Char(','))) {
                // Blank pieces are dropped, so "1,,2" gives two values.
                if (piece.trimmed().isEmpty())
                    continue;
                int t = type;
                pieces << FormateValeurSql(piece.trimmed(), t, parameters);
            }
            value = QLatin1Char('(') + pieces.join(QStringLiteral(", ")) + QLatin1Char(')');
        } else {
            // An operator the forms do not offer: compared as "=", never
            // written into the statement as typed.
            op = QStringLiteral("=");
            value = FormateValeurSql(value, type, parameters);
        }
        // Rows are linked by AND, and the first one starts with a blank. With no usable row the
        // condition stays empty.
        result.condition += (result.condition.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" AND ")) + reference
            + QLatin1Char(' ') + op + QLatin1Char(' ') + value;
    }
    result.parametersClause = parametersText(parameters);
    return result;
}

} // namespace lists
