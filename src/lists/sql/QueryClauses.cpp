/*
 * Edits the text of a list's SQL query without parsing it fully: it finds clause keywords outside
 * nested text, cuts the string there and puts it together again. Positions from DecoupeMot are
 * 1-based with 0 for none, and the keyword helper turns them into 0-based indexes with -1 for
 * none. The comma splitter serves both sort functions, since a sort item can itself hold a call
 * with commas.
 */
#include "lists/sql/QueryClauses.h"

#include "lists/sql/QueryText.h"

namespace lists {

namespace {

// 0-based index of a top-level keyword after `from`, -1 when absent.
int keyword(const QString& text, const QString& word, int from = 0)
{
    const int at = DecoupeMot(text, word, from + 1, true);
    return at - 1;
}

} // namespace

QString CombineClauses(const QString& principale, const QString& clause)
{
    const QString m = principale.trimmed();
    const QString c = clause.trimmed();
    if (c.isEmpty())
        return m;
    if (m.isEmpty())
        return c;
    // Both sides get parentheses because AND binds tighter than OR: "A OR B" joined bare with C
    // would restrict B alone.
    return QLatin1Char('(') + m + QStringLiteral(") AND (") + c + QLatin1Char(')');
}

// The old condition is wrapped before the new one is added, so an OR inside it keeps its meaning.
// "SELECT A FROM T WHERE X=1 ORDER BY A" with the clause "B=2" becomes "SELECT A FROM T WHERE
// (X=1) AND (B=2) ORDER BY A".
QString insertClause(const QString& requete, const QString& clause)
{
    if (clause.trimmed().isEmpty())
        return requete;
    const QString c = clause.trimmed();
    const int select = keyword(requete, QStringLiteral("SELECT"));
    // FROM is sought after SELECT, and the other clauses after FROM, so that text in front of the
    // SELECT is not taken for a clause. A missing keyword (-1) starts the next search at 0.
    const int from = keyword(requete, QStringLiteral("FROM"), qMax(select, 0));
    const int start = qMax(from, 0);
    const int where = keyword(requete, QStringLiteral("WHERE"), start);
    const int group = keyword(requete, QStringLiteral("GROUP BY"), start);
    const int having = keyword(requete, QStringLiteral("HAVING"), start);
    const int order = keyword(requete, QStringLiteral("ORDER BY"), start);
    if (where >= 0) {
        // The WHERE body ends at the nearest clause that follows it, or at the end of the query.
        int end = int(requete.size());
        for (int k : {group, having, order})
            if (k > where && k < end)
                end = k;
        const int bodyStart = where + 5;
        const QString body = requete.mid(bodyStart, end - bodyStart).trimmed();
        return requete.left(bodyStart) + QStringLiteral(" (") + body + QStringLiteral(") AND (") + c
            + QStringLiteral(") ") + requete.mid(end);
    }
    int at = int(requete.size());
    if (group >= 0)
        at = group;
    else if (order >= 0)
        at = order;
    QString head = requete.left(at);
    while (head.endsWith(QLatin1Char(' ')))
        head.chop(1);
    return head + QStringLiteral(" WHERE (") + c + QStringLiteral(") ") + requete.mid(at);
}

QString insertDistinctRow(const QString& requete)
{
    const int select = keyword(requete, QStringLiteral("SELECT"));
    if (select < 0)
        return requete;
    const int after = select + 6;
    // A query that already has the word comes back unchanged, so calling this twice does not
    // double it.
    if (DecoupeMot(requete.mid(after).trimmed(), QStringLiteral("DISTINCTROW")) == 1)
        return requete;
    return requete.left(after) + QStringLiteral(" DISTINCTROW ") + requete.mid(after).trimmed();
}

// Commas inside quotes, brackets or parentheses do not cut: A, Left$(B, 50), "x,y" gives three
// items. Blank text gives one empty item, not an empty list.
QStringList splitList(const QString& liste)
{
    QStringList items;
    int depth = 0;
    int start = 0;
    QChar quote;
    for (int i = 0; i <= liste.size(); ++i) {
        // An imaginary comma past the end closes the last item by the same path as the others.
        const QChar c = i < liste.size() ? liste[i] : QChar(',');
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (i < liste.size() && (c == QLatin1Char('"') || c == QLatin1Char('\'')))
            quote = c;
        else if (c == QLatin1Char('[') && i < liste.size())
            quote = QLatin1Char(']');
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            items << liste.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    return items;
}

// A memo matches with or without its table name, brackets and case ignored. The direction is set
// aside first and put back outside the call: with the memo "NOTES.TXT", "[Notes].[Txt] DESC"
// becomes "Left$([Notes].[Txt], 50) DESC".
QString sortOnMemos(const QString& requete, const QStringList& champsMemo)
{
    const int order = keyword(requete, QStringLiteral("ORDER BY"));
    if (order < 0 || champsMemo.isEmpty())
        return requete;
    const int bodyStart = order + 8;
    QStringList items = splitList(requete.mid(bodyStart));
    for (QString& item : items) {
        QString expr = item;
        QString suffix;
        for (const char* dir : {" DESC", " ASC"}) {
            if (expr.toUpper().endsWith(QLatin1String(dir))) {
                suffix = expr.right(int(qstrlen(dir)));
                expr.chop(int(qstrlen(dir)));
            }
        }
        QString plain = expr.trimmed();
        plain.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        for (const QString& memo : champsMemo) {
            const QString field = memo.section(QLatin1Char('.'), 1);
            if (plain.compare(memo, Qt::CaseInsensitive) == 0 || plain.compare(field, Qt::CaseInsensitive) == 0) {
                item = QStringLiteral("Left$(") + expr.trimmed() + QStringLiteral(", 50)") + suffix;
                break;
            }
        }
    }
    return requete.left(bodyStart) + QLatin1Char(' ') + items.join(QStringLiteral(", "));
}

SortItem firstSortItem(const QString& orderBy)
{
    SortItem s;
    const QString all = orderBy.trimmed();
    if (all.isEmpty())
        return s;
    // The direction is read from the whole text first, because unwrapping Left$ below cuts at the
    // last comma and drops the length, the parenthesis and any DESC after it. "A, B DESC" gives
    // the item A with ascending false.
    s.ascending = !all.toUpper().endsWith(QLatin1String("DESC"));
    QString item = splitList(all).value(0).trimmed();
    if (item.left(5).toUpper() == QLatin1String("LEFT(") || item.left(6).toUpper() == QLatin1String("LEFT$(")) {
        item = item.mid(item.indexOf(QLatin1Char('(')) + 1);
        const int comma = item.lastIndexOf(QLatin1Char(','));
        if (comma > 0)
            item = item.left(comma);
    }
    if (item.toUpper().endsWith(QLatin1String(" DESC"))) {
        item.chop(5);
        s.ascending = false;
    } else if (item.toUpper().endsWith(QLatin1String(" ASC"))) {
        item.chop(4);
    }
    s.item = item.trimmed();
    return s;
}

// An expression that already starts with SUM is kept as it is. GROUP BY and what follows are cut
// from the source, so the sums cover all rows instead of one row per group: "Montant" over "Lignes
// GROUP BY Code" gives "SELECT SUM(Montant) FROM Lignes".
QString totalsQuery(const QStringList& expressions, const QString& from, const QString& where)
{
    QStringList sums;
    for (const QString& e : expressions)
        sums << (e.trimmed().toUpper().startsWith(QLatin1String("SUM")) ? e : QStringLiteral("SUM(") + e + QLatin1Char(')'));
    QString f = from;
    const int group = keyword(f, QStringLiteral("GROUP BY"));
    if (group >= 0)
        f = f.left(group);
    QString sql = QStringLiteral("SELECT ") + sums.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + f.trimmed();
    if (!where.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + where.trimmed();
    return sql;
}

} // namespace lists
