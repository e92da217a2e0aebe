/*
 * Turns a zone's text into ordered statements, and packs the three zones into one string and back.
 * prepareZone must run before splitStatements, which takes a bare CR as the line end and knows
 * nothing of comments or headings. Packing is separate from that path and keeps comments and
 * headings as typed.
 */
#include "estimate_tools/survey/SurveyText.h"

#include "platform/runtime/Strings.h"

namespace survey {

namespace {

const QChar kCr(u'\r');
const QChar kNul(u'\0');
const QString kTextCrLf = QStringLiteral("\r\n");

// Clears a heading but keeps its CR, so the lines below keep their numbers.
QString withoutHeadings(const QString& text)
{
    if (!text.contains(u':'))
        return text;
    QStringList lines = text.split(kCr);
    for (QString& line : lines)
        if (line.endsWith(u':'))
            line.clear();
    return lines.join(kCr);
}

// The quotes are counted from the start of the zone, over what is kept.
QString withoutComments(const QString& text)
{
    if (!text.contains(u'\''))
        return text;
    QString out;
    out.reserve(text.size());
    bool insideQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\'' && !insideQuotes) {
            const qsizetype cr = text.indexOf(kCr, i);
            if (cr < 0)
                break;
            // Stepping back to just before the CR lets the loop copy it next, so a comment never
            // joins its line to the following one. Quotes inside the comment go uncounted.
            i = cr - 1;
            continue;
        }
        if (c == u'"')
            insideQuotes = !insideQuotes;
        out.append(c);
    }
    return out;
}

QString storedZone(const QString& zone)
{
    QString z = runtime::RTrim(zone);
    while (z.endsWith(kTextCrLf))
        z = runtime::RTrim(z.chopped(2));
    return z;
}

} // namespace

QString prepareZone(const QString& text)
{
    QString t = text;
    t.replace(kTextCrLf, QString(kCr));
    // The added CR makes the loop below run at least once, so a text without a trailing CR is
    // trimmed too: "5 " becomes "5".
    t = withoutComments(withoutHeadings(t + kCr));
    while (t.endsWith(kCr))
        t = runtime::Trim(t.chopped(1));
    return t;
}

QString storedForm(const Zones& zones)
{
    QString out;
    bool allEmpty = true;
    for (const QString& zone : zones) {
        const QString z = storedZone(zone);
        allEmpty = allEmpty && z.isEmpty();
        // An empty zone gets its NUL too, so the positions survive: "5" as the quantity alone
        // gives "5" and three NULs.
        out += z + kNul;
    }
    return allEmpty ? QString() : out;
}

Zones readZones(const QString& stored)
{
    Zones zones;
    if (stored.isEmpty())
        return zones;
    QString t = stored;
    if (!t.endsWith(kNul))
        t += kNul;
    const QStringList parts = t.split(kNul);
    // A text without NUL lands in the first zone; parts past the third are ignored.
    for (size_t z = 0; z < zones.size() && qsizetype(z) < parts.size(); ++z)
        zones[z] = parts[qsizetype(z)];
    return zones;
}

qsizetype statementColon(const QString& line)
{
    bool insideQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"')
            insideQuotes = !insideQuotes;
        else if (c == u':' && !insideQuotes)
            return i;
    }
    return -1;
}

QList<Statement> splitStatements(const QString& prepared)
{
    QList<Statement> out;
    qsizetype pos = 0;
    while (pos < prepared.size()) {
        qsizetype lineEnd = prepared.indexOf(kCr, pos);
        if (lineEnd < 0)
            lineEnd = prepared.size();
        const QString rest = runtime::Trim(prepared.mid(pos, lineEnd - pos));
        const qsizetype colon = statementColon(rest);
        Statement s;
        if (colon >= 0) {
            s.text = runtime::RTrim(rest.left(colon));
            // Continue right after the colon in the untrimmed line.
            qsizetype lead = 0;
            // The colon was found in the trimmed text, so the leading blanks are added back: in "
            // a : b", lead 2 and colon 2 give position 5, just after the colon.
            while (prepared.at(pos + lead) == u' ')
                ++lead;
            pos += lead + colon + 1;
        } else {
            s.text = rest;
            s.lastOfLine = true;
            pos = lineEnd + 1;
        }
        out.append(s);
    }
    return out;
}

} // namespace survey
