#include "lists/sql/QueryText.h"

#include <QStringList>

namespace lists {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

enum Span : char { Plain = 0, Literal = 1, Name = 2 };

// For each character: whether it lies inside a quoted literal or a
// bracketed name (delimiters included).
QVector<char> spans(const QString& s)
{
    QVector<char> mask(s.size(), Plain);
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!isQuote(c) && c != QLatin1Char('['))
            continue;
        const QChar close = c == QLatin1Char('[') ? QChar(']') : c;
        int j = i + 1;
        while (j < s.size()) {
            if (s[j] == close) {
                // A doubled quote stays inside the literal.
                if (close != QLatin1Char(']') && j + 1 < s.size() && s[j + 1] == close) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        const char kind = c == QLatin1Char('[') ? Name : Literal;
        for (int k = i; k <= j && k < s.size(); ++k)
            mask[k] = kind;
        i = j;
    }
    return mask;
}

QVector<bool> quotedMask(const QString& s)
{
    const QVector<char> kinds = spans(s);
    QVector<bool> mask(s.size());
    for (int i = 0; i < s.size(); ++i)
        mask[i] = kinds[i] != Plain;
    return mask;
}

QString trimSeparators(const QString& s)
{
    int b = 0;
    int e = int(s.size());
    auto sep = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char(';') || c == QLatin1Char('\t'); };
    while (b < e && sep(s[b]))
        ++b;
    while (e > b && sep(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

} // namespace

int DecoupeMot(const QString& texte, const QString& mot, int debut, bool equilibre)
{
    if (mot.isEmpty())
        return 0;
    // Searched without upper-casing the text: an upper case may be longer
    // ("ß" gives "SS"), and the positions must stay those of the text.
    const QString& text = texte;
    const bool wordLike = isWordChar(mot[0]);
    const bool endsLikeWord = isWordChar(mot[mot.size() - 1]);
    // Worked out only once the word is met: most searches find nothing.
    QVector<char> kinds;
    int from = qMax(debut, 1) - 1;
    while (true) {
        const int at = int(text.indexOf(mot, from, Qt::CaseInsensitive));
        if (at < 0)
            return 0;
        if (kinds.isEmpty())
            kinds = spans(texte);
        bool counts = kinds[at] == Plain;
        if (counts && wordLike) {
            const int after = at + int(mot.size());
            if (at > 0 && isWordChar(text[at - 1]))
                counts = false;
            if (endsLikeWord && after < text.size() && isWordChar(text[after]))
                counts = false;
        }
        if (counts && equilibre) {
            int depth = 0;
            for (int i = 0; i < at; ++i) {
                if (kinds[i] != Plain)
                    continue;
                if (text[i] == QLatin1Char('('))
                    ++depth;
                else if (text[i] == QLatin1Char(')'))
                    --depth;
            }
            counts = depth == 0;
        }
        if (counts)
            return at + 1;
        from = at + 1;
    }
}

void DecoupeRequete(QString& requete, QueryParts& p)
{
    p = QueryParts();
    if (requete.isEmpty())
        return;
    requete = trimSeparators(requete);
    QString rest = requete;
    if (rest.startsWith(QLatin1String("PARAMETERS"), Qt::CaseInsensitive)) {
        const int semi = DecoupeMot(rest, QStringLiteral(";"));
        if (semi > 0) {
            p.parametersClause = rest.mid(10, semi - 11).trimmed();
            rest = rest.mid(semi);
        } else {
            p.parametersClause = rest.mid(10).trimmed();
            rest.clear();
        }
    }
    rest = trimSeparators(rest);
    if (!rest.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
        return;
    rest = rest.mid(6).trimmed();
    const int from = DecoupeMot(rest, QStringLiteral("FROM"), 0, true);
    if (from == 0)
        return;
    p.select = rest.left(from - 1).trimmed();
    rest = rest.mid(from + 3);
    const int where = DecoupeMot(rest, QStringLiteral("WHERE"), 0, true);
    const int order = DecoupeMot(rest, QStringLiteral("ORDER BY"), 0, true);
    int fromEnd = int(rest.size()) + 1;
    if (where > 0)
        fromEnd = where;
    if (order > 0 && order < fromEnd)
        fromEnd = order;
    p.from = rest.left(fromEnd - 1).trimmed();
    QString left = rest.mid(fromEnd - 1);
    if (where > 0) {
        QString after = rest.mid(where + 4);
        int end = DecoupeMot(after, QStringLiteral("GROUP BY"), 0, true);
        if (end == 0)
            end = DecoupeMot(after, QStringLiteral("ORDER BY"), 0, true);
        if (end == 0)
            end = int(after.size()) + 1;
        p.where = after.left(end - 1).trimmed();
        left = after.mid(end - 1);
    }
    if (order > 0) {
        left = left.mid(8);
        const int with = DecoupeMot(left, QStringLiteral("WITH"), 0, true);
        p.orderBy = (with > 0 ? left.left(with - 1) : left).trimmed();
    }
}

QueryParts DecoupeRequete(const QString& requete)
{
    QString copy = requete;
    QueryParts p;
    DecoupeRequete(copy, p);
    return p;
}

bool LitColonneCalculee(const QString& requete, int n, QString* colonne)
{
    const QString q = requete.toUpper();
    int start = DecoupeMot(q, QStringLiteral("SELECT "));
    if (start == 0)
        return false;
    start += 6;   // 0-based index just after "SELECT "
    const int fromAt = DecoupeMot(q, QStringLiteral(" FROM "), start, true);
    const int end = fromAt > 0 ? fromAt - 1 : int(q.size());
    const QVector<bool> quoted = quotedMask(q);
    int item = 0;
    int depth = 0;
    int itemStart = start;
    QString found;
    bool have = false;
    for (int i = start; i <= end; ++i) {
        const bool last = i == end;
        const QChar c = last ? QChar() : q[i];
        if (!last && !quoted[i]) {
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                --depth;
        }
        if (last || (c == QLatin1Char(',') && depth == 0 && !quoted[i])) {
            if (item == n) {
                found = q.mid(itemStart, i - itemStart).trimmed();
                have = true;
                break;
            }
            ++item;
            itemStart = i + 1;
        }
    }
    if (!have)
        return false;
    if (colonne)
        *colonne = found;
    const QString probe = found + QLatin1Char(' ');
    static const QStringList operators = {
        QStringLiteral("AS "), QStringLiteral("IIF "), QStringLiteral("+ "), QStringLiteral("- "),
        QStringLiteral("= "), QStringLiteral("× "), QStringLiteral("* "), QStringLiteral("/ "),
        QStringLiteral("\\ "), QStringLiteral("% "), QStringLiteral("^ "), QStringLiteral("SIN "),
        QStringLiteral("COS "), QStringLiteral("TAN "), QStringLiteral("RAC ")};
    for (const QString& op : operators)
        if (probe.contains(op))
            return true;
    // An expression written without blanks around its operator.
    return found.contains(QLatin1Char('(')) && !found.startsWith(QLatin1Char('['));
}

int referenceDotIndex(const QString& reference)
{
    const QVector<bool> quoted = quotedMask(reference);
    for (int i = 0; i < reference.size(); ++i)
        if (reference[i] == QLatin1Char('.') && !quoted[i])
            return i;
    return -1;
}

QString withoutBrackets(const QString& nom)
{
    QString n = nom.trimmed();
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2);
    return n;
}

void RemplaceTexte(QString& texte, const QString& cherche, const QString& remplace)
{
    if (cherche.isEmpty())
        return;
    qsizetype at = texte.indexOf(cherche, 0, Qt::CaseInsensitive);
    while (at >= 0) {
        texte.replace(at, cherche.size(), remplace);
        at = texte.indexOf(cherche, at + remplace.size(), Qt::CaseInsensitive);
    }
}

QString normaliseQuery(const QString& requete)
{
    QString out;
    out.reserve(requete.size() + 16);
    const QVector<char> kinds = spans(requete);
    auto blank = [&out]() {
        if (!out.endsWith(QLatin1Char(' ')))
            out += QLatin1Char(' ');
    };
    for (int i = 0; i < requete.size(); ++i) {
        QChar c = requete[i];
        const bool opening = kinds[i] == Name && c == QLatin1Char('[') && (i == 0 || kinds[i - 1] != Name || requete[i - 1] == QLatin1Char(']'));
        const bool closing = kinds[i] == Name && c == QLatin1Char(']');
        if (kinds[i] == Literal || (kinds[i] == Name && !opening && !closing)) {
            out += c;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
        if (c == QLatin1Char(' ')) {
            blank();
            continue;
        }
        if (opening && !(i > 0 && requete[i - 1] == QLatin1Char('.')))
            blank();
        out += c;
        if (closing && !(i + 1 < requete.size() && requete[i + 1] == QLatin1Char('.')))
            blank();
    }
    return out;
}

QString collapseBlanks(const QString& requete)
{
    const QVector<char> kinds = spans(requete);
    QString out;
    out.reserve(requete.size());
    for (int i = 0; i < requete.size(); ++i) {
        const QChar c = requete[i];
        if (c == QLatin1Char(' ') && kinds[i] != Literal && out.endsWith(QLatin1Char(' ')) && i > 0 && kinds[i - 1] != Literal)
            continue;
        out += c;
    }
    return out;
}

bool sameReference(const QString& a, const QString& b)
{
    const int da = referenceDotIndex(a);
    const int db = referenceDotIndex(b);
    if (da < 0 || db < 0)
        return withoutBrackets(a).compare(withoutBrackets(b), Qt::CaseInsensitive) == 0;
    return withoutBrackets(a.left(da)).compare(withoutBrackets(b.left(db)), Qt::CaseInsensitive) == 0
        && withoutBrackets(a.mid(da + 1)).compare(withoutBrackets(b.mid(db + 1)), Qt::CaseInsensitive) == 0;
}

} // namespace lists
