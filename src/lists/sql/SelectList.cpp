#include "lists/sql/SelectList.h"

#include "lists/sql/QueryClauses.h"
#include "lists/sql/QueryText.h"

#include <QRegularExpression>
#include <QStringList>

namespace lists {

namespace {

const QString kJoin = QStringLiteral(", ");

QString joined(const QStringList& items)
{
    QStringList kept;
    for (const QString& item : items)
        if (!item.trimmed().isEmpty())
            kept << item.trimmed();
    return kept.join(kJoin);
}

// The modifiers that may stand before the first item.
int prefixLength(const QString& select)
{
    static const QRegularExpression prefix(
        QStringLiteral("^\\s*((DISTINCTROW|DISTINCT|ALL)\\s+)?(TOP\\s+\\d+(\\s+PERCENT)?\\s+)?"),
        QRegularExpression::CaseInsensitiveOption);
    return int(prefix.match(select).capturedLength());
}

} // namespace

QString insertSelectItem(const QString& liste, int after, const QString& item)
{
    QStringList items = splitList(liste);
    const int at = after >= 0 && after < items.size() ? after + 1 : int(items.size());
    items.insert(at, item);
    return joined(items);
}

QString moveSelectItem(const QString& liste, int from, int before)
{
    QStringList items = splitList(liste);
    if (from < 0 || from >= items.size() || from == before)
        return joined(items);
    const QString moved = items[from];
    int at = before >= 0 && before < items.size() ? before : int(items.size());
    items.removeAt(from);
    if (at > from)
        --at;
    items.insert(at, moved);
    return joined(items);
}

QString removeSelectItem(const QString& liste, int index)
{
    QStringList items = splitList(liste);
    if (index >= 0 && index < items.size())
        items.removeAt(index);
    return joined(items);
}

QString replaceSelectList(const QString& requete, const QString& liste)
{
    const int select = DecoupeMot(requete, QStringLiteral("SELECT"));
    if (select == 0)
        return requete;
    const int start = select - 1 + 6;
    const int from = DecoupeMot(requete, QStringLiteral("FROM"), start + 1, true);
    if (from == 0)
        return requete;
    const QString old = requete.mid(start, from - 1 - start);
    const QString prefix = old.left(prefixLength(old)).trimmed();
    return requete.left(start) + QLatin1Char(' ') + (prefix.isEmpty() ? QString() : prefix + QLatin1Char(' ')) + liste
        + QLatin1Char(' ') + requete.mid(from - 1);
}

QString replaceOrderBy(const QString& requete, const QString& orderBy)
{
    QString head = requete;
    const int order = DecoupeMot(requete, QStringLiteral("ORDER BY"), 0, true);
    if (order > 0)
        head = requete.left(order - 1);
    head = head.trimmed();
    while (head.endsWith(QLatin1Char(';')))
        head = head.chopped(1).trimmed();
    if (orderBy.trimmed().isEmpty())
        return head;
    return head + QStringLiteral(" ORDER BY ") + orderBy.trimmed();
}

} // namespace lists
