/*
 * Turns raw script text into trimmed statements by plain scans that keep no state between calls.
 * prepareText brings line ends to CR and strips remarks; cutStatements splits on CR alone, so it
 * counts on text prepared that way. Both ask outsideLiteral before treating a character as a
 * separator. The marker functions scan a line by themselves, and cutStatements uses carriesOrigin
 * to leave marker statements out.
 */
#include "printing/language/ScriptText.h"

#include <QStringList>

namespace printing::language {

namespace {

const QChar kQuote = QLatin1Char('"');
const QChar kCr = QLatin1Char('\r');

QString withoutRemark(const QString& line)
{
    // In `a = "l'an" 'note` the first apostrophe has one double quote before it and stays; the
    // second has two, so the cut falls there.
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line.at(i) == QLatin1Char('\'') && outsideLiteral(line, i))
            return line.left(i);
    return line;
}

QString trimmedScript(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == kCr || c == QLatin1Char('\n'); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

bool outsideLiteral(const QString& line, qsizetype position)
{
    // A doubled quote inside a literal adds two, so the parity after the pair is the same as
    // before it.
    qsizetype quotes = 0;
    for (qsizetype i = 0; i < position && i < line.size(); ++i)
        if (line.at(i) == kQuote)
            ++quotes;
    return quotes % 2 == 0;
}

QString prepareText(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QString(kCr));
    t.replace(QLatin1Char('\t'), QStringLiteral("     "));
    QStringList kept;
    // The ":" test sees the line as written, before its remark is cut, so a ":" followed by a
    // remark does not drop the line.
    for (const QString& line : t.split(kCr)) {
        if (line.endsWith(QLatin1Char(':')))
            continue;
        kept << withoutRemark(line);
    }
    return trimmedScript(kept.join(kCr));
}

QString RemplaceOrigine(const QString& line)
{
    const qsizetype open = line.indexOf(QLatin1Char('<'));
    if (open < 0)
        return QString();
    const qsizetype remark = line.indexOf(QLatin1Char('\''));
    if (remark >= 0 && remark < open)
        return QString();
    const qsizetype word = line.indexOf(QStringLiteral("ORIGINE"), open + 1, Qt::CaseInsensitive);
    if (word < 0)
        return QString();
    const qsizetype close = line.indexOf(QLatin1Char('>'), word);
    if (close < 0)
        return QString();
    // 7 is the length of "ORIGINE". In "<ORIGINE Devis>" the word is at 1 and ">" at 14, so six
    // characters from 8 are taken and trimmed to "Devis".
    return line.mid(word + 7, close - word - 7).trimmed();
}

// Unlike a test on RemplaceOrigine's result, this also holds for a marker with an empty name, so
// "<ORIGINE>" is never run as a statement.
bool carriesOrigin(const QString& line)
{
    const qsizetype open = line.indexOf(QLatin1Char('<'));
    if (open < 0)
        return false;
    const qsizetype remark = line.indexOf(QLatin1Char('\''));
    if (remark >= 0 && remark < open)
        return false;
    const qsizetype word = line.indexOf(QStringLiteral("ORIGINE"), open + 1, Qt::CaseInsensitive);
    return word >= 0 && line.indexOf(QLatin1Char('>'), word) >= 0;
}

QString TraiteLignesOrigine(const QString& text)
{
    QString t = text;
    // CR LF becomes two CRs here; the empty line between them yields no name and is passed over.
    t.replace(QLatin1Char('\n'), kCr);
    for (const QString& line : t.split(kCr)) {
        const QString name = RemplaceOrigine(line);
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

QList<Statement> cutStatements(const QString& text)
{
    QList<Statement> out;
    const QStringList lines = text.split(kCr);
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        qsizetype start = 0;
        // Takes the text from `start` up to `end`, then moves past the separator. "a=1:b=2" gives
        // "a=1" at 3, and the call after the loop gives "b=2", which no ":" ends.
        auto add = [&](qsizetype end) {
            const QString s = line.mid(start, end - start).trimmed();
            if (!s.isEmpty() && !carriesOrigin(s))
                out << Statement{n, s};
            start = end + 1;
        };
        for (qsizetype i = 0; i < line.size(); ++i)
            if (line.at(i) == QLatin1Char(':') && outsideLiteral(line, i))
                add(i);
        add(line.size());
    }
    return out;
}

} // namespace printing::language
