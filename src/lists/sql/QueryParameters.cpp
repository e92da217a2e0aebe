/*
 * Replaces the declared parameters of a query by literal values, so that the text can run without
 * them. The declarations are parsed into names and type codes, each receives a value, either a
 * neutral default or the answer of a dialog reached through the modal seam, and each name is then
 * overwritten in the query. The type code set while parsing decides both the default and the way
 * the literal is written.
 */
#include "lists/sql/QueryParameters.h"

#include "core/format/Numbers.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/NotAvailable.h"
#include "lists/sql/QueryText.h"

#include <QDate>
#include <QDateTime>

namespace lists {

namespace {

constexpr int kMaxParameters = 21;
constexpr int kTextType = 10;
constexpr int kDateType = 8;

// A word not listed here, or no word at all, makes the parameter a text.
int typeCode(const QString& word)
{
    const QString w = word.trimmed().toUpper();
    if (w == QLatin1String("INTEGER"))
        return 3;
    if (w == QLatin1String("BYTE"))
        return 2;
    if (w == QLatin1String("LONG"))
        return 4;
    if (w == QLatin1String("SINGLE"))
        return 6;
    if (w == QLatin1String("DOUBLE"))
        return 7;
    if (w == QLatin1String("CURRENCY"))
        return 5;
    if (w == QLatin1String("DATETIME"))
        return kDateType;
    return kTextType;
}

QString literal(const QueryParameter& p)
{
    if (p.type == kTextType)
        return QLatin1Char('"') + p.value.toString() + QLatin1Char('"');
    if (p.type == kDateType) {
        // A date with a time loses its time. The month is written before the day, the order Access
        // SQL expects between # signs whatever the regional settings: 25 December starts with
        // #12/25/.
        const QDate d = p.value.typeId() == QMetaType::QDateTime ? p.value.toDateTime().date() : p.value.toDate();
        return QLatin1Char('#') + d.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('#');
    }
    return FormateNombreSql(p.value);
}

// Every type gets a value that can be written as a literal, so a silent run needs no answer.
QVariant silentValue(int type)
{
    if (type == kTextType)
        return QString();
    if (type == kDateType)
        return QDate(1980, 1, 1);
    return 0;
}

// Whether a position lies inside a quoted literal of the query.
bool insideLiteral(const QString& text, int at)
{
    // Only the character that opened a literal closes it, so an apostrophe between double quotes
    // does not end it.
    QChar open;
    for (int i = 0; i < at; ++i) {
        const QChar c = text[i];
        if (open.isNull()) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\''))
                open = c;
        } else if (c == open) {
            open = QChar();
        }
    }
    return !open.isNull();
}

// 1-based position of "[name]" from `from` (1-based), outside literals; 0
// when none.
int findBracketed(const QString& text, const QString& bracketed, int from)
{
    for (int at = int(text.indexOf(bracketed, from - 1, Qt::CaseInsensitive)); at >= 0;
         at = int(text.indexOf(bracketed, at + 1, Qt::CaseInsensitive)))
        if (!insideLiteral(text, at))
            return at + 1;
    return 0;
}

// Bracketed occurrences are sought first, then the bare word. "found" keeps the form that matched,
// so the brackets are replaced together with the name.
void putInto(QString& requete, const QueryParameter& p)
{
    const QString value = QLatin1Char(' ') + literal(p) + QLatin1Char(' ');
    const QString bracketed = QLatin1Char('[') + p.name + QLatin1Char(']');
    int from = 1;
    for (;;) {
        QString found = bracketed;
        int at = findBracketed(requete, bracketed, from);
        if (at == 0) {
            found = p.name;
            at = DecoupeMot(requete, p.name, from);
        }
        if (at == 0)
            return;
        requete.replace(at - 1, found.size(), value);
        // The search resumes behind the inserted value; a value containing the parameter's own
        // name would otherwise be replaced again without end. With " 5 " put at position 5, it
        // goes on at 5 + 3 = 8.
        from = at + int(value.size());
    }
}

} // namespace

// "[Date début] DateTime, Code Text" gives "Date début" with type 8 and "Code" with type 10.
// Brackets let a name hold blanks and commas; an unclosed one takes the rest of the text.
// Declarations beyond the 21st are not read.
QList<QueryParameter> readParameterDeclarations(const QString& parametres)
{
    QList<QueryParameter> list;
    const QString text = parametres;
    int i = 0;
    while (i < text.size() && list.size() < kMaxParameters) {
        while (i < text.size() && (text[i].isSpace() || text[i] == QLatin1Char(',')))
            ++i;
        if (i >= text.size())
            break;
        QueryParameter p;
        if (text[i] == QLatin1Char('[')) {
            const int end = text.indexOf(QLatin1Char(']'), i);
            const int stop = end < 0 ? int(text.size()) : end;
            p.name = text.mid(i + 1, stop - i - 1);
            i = stop + 1;
        } else {
            int stop = i;
            while (stop < text.size() && !text[stop].isSpace() && text[stop] != QLatin1Char(','))
                ++stop;
            p.name = text.mid(i, stop - i);
            i = stop;
        }
        int comma = text.indexOf(QLatin1Char(','), i);
        if (comma < 0)
            comma = int(text.size());
        p.type = typeCode(text.mid(i, comma - i));
        i = comma + 1;
        list << p;
    }
    return list;
}

// Blank declarations succeed at once and leave the query untouched. False means that no values
// were obtained; the text before SELECT may already have been cut by then.
bool SaisitParametresRequete(QString& requete, const QString& parametres, QObject* feuilleLiee, const QString& titre,
                             bool silencieux)
{
    if (parametres.trimmed().isEmpty())
        return true;
    // The declarations in front of the SELECT go first, before any replacement, since the names in
    // them would otherwise be overwritten too.
    const int select = DecoupeMot(requete, QStringLiteral("SELECT"), 0, true);
    if (select > 1)
        requete = requete.mid(select - 1);
    QList<QueryParameter> parameters = readParameterDeclarations(parametres);
    if (silencieux) {
        for (QueryParameter& p : parameters)
            p.value = silentValue(p.type);
    } else {
        ParamQueryRequest request;
        request.caption = titre.isEmpty() ? QString() : QStringLiteral("Paramètres de \"") + titre + QLatin1Char('"');
        request.parameters = parameters;
        request.linkedForm = feuilleLiee;
        const auto answer = modal::Seam<ParamQueryRequest>::ask(request);
        // There are two levels of answer: an empty outer one means that no dialog replied, which
        // is reported, while an empty inner one means no values came back and ends quietly.
        if (!answer) {
            // No values dialog in this version.
            AfficheNonDisponible(QStringLiteral("Paramètres"));
            return false;
        }
        if (!*answer)
            return false;
        // Values are matched to parameters by position, so the dialog has to keep the order of the
        // request.
        for (int k = 0; k < parameters.size(); ++k)
            parameters[k].value = (**answer).value(k);
    }
    for (const QueryParameter& p : parameters)
        putInto(requete, p);
    return true;
}

} // namespace lists
