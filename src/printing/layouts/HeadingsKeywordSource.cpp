/*
 * Parses the column-based keyword source into a HeadingsSource, line by line. KeywordParser
 * gathers one type at a time in type_, and the next TYPE line or finish moves it to the result.
 * block_ remembers the last keyword so that lines with blank keyword columns can continue it.
 * Outline entries go straight to the result, as they belong to no type. Heading lines are cut up
 * by valeursRubrique.
 */
#include "printing/layouts/HeadingsKeywordSource.h"

#include "platform/runtime/Conversions.h"

namespace printing {

namespace {

constexpr int kKeywordColumns = 7;
constexpr int kHeadingTexts = 6;

bool startsWithLetter(const QString& value, QChar letter)
{
    return value.startsWith(letter, Qt::CaseInsensitive);
}

// The value when it is a number strictly between 0 and 100, rounded.
int limitOf(const QString& value)
{
    bool ok = false;
    const double n = QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // "12,6" gives 13 and "0,3" rounds to 0 but is raised to 1; "99,7" is held at 99. Zero, 100
    // and text that is no number give 99.
    return ok && n > 0 && n < 100 ? qBound(1, qRound(n), 99) : 99;
}

class KeywordParser {
public:
    explicit KeywordParser(const std::function<void(const QString&)>& rubriqueNulle) : rubriqueNulle_(rubriqueNulle)
    {
    }

    void line(const QString& raw)
    {
        if (raw.trimmed().startsWith(QLatin1Char('\'')))
            return;
        const QString keyword = raw.left(kKeywordColumns).trimmed().toUpper();
        const QString rest = raw.mid(kKeywordColumns);
        if (keyword.isEmpty()) {
            continuation(rest);
            return;
        }
        // Set for every keyword, known or not, so that lines continuing an ignored keyword are
        // ignored too and do not join an earlier block.
        block_ = keyword;
        const QString value = rest.trimmed();
        if (keyword == QLatin1String("MENU")) {
            // Gets the untrimmed rest, because blanks from column 8 on are the entry's depth.
            menu(rest);
        } else if (keyword == QLatin1String("TYPE")) {
            // The type gathered so far must be stored before type_ is reset, which also brings
            // every field back to its default.
            writeType();
            type_ = SourceType();
            type_.code = value;
        } else if (keyword == QLatin1String("NOM")) {
            type_.label = value;
        } else if (keyword == QLatin1String("EXEC")) {
            type_.record.execution = startsWithLetter(value, QLatin1Char('M'));
        } else if (keyword == QLatin1String("ECRAN")) {
            type_.record.screen = startsWithLetter(value, QLatin1Char('V'));
        } else if (keyword == QLatin1String("ETIQ")) {
            type_.record.labels = startsWithLetter(value, QLatin1Char('O'));
        } else if (keyword == QLatin1String("PAYSAG")) {
            type_.record.landscape = startsWithLetter(value, QLatin1Char('O'));
        } else if (keyword == QLatin1String("LIMIT")) {
            type_.record.limit = limitOf(value);
        } else if (keyword == QLatin1String("SCRIPT")) {
            type_.record.defaultScript = value;
        } else if (keyword == QLatin1String("APERCU")) {
            type_.record.previewText = value;
        } else if (keyword == QLatin1String("TABLE")) {
            type_.record.table = value;
        } else if (keyword == QLatin1String("RUBRIQ")) {
            heading(value);
        }
    }

    HeadingsSource finish()
    {
        // No TYPE line follows the last type, so it is stored here; a second call would store it
        // again.
        writeType();
        return source_;
    }

private:
    void continuation(const QString& rest)
    {
        if (block_ == QLatin1String("MENU"))
            menu(rest);
        else if (block_ == QLatin1String("SCRIPT"))
            addLine(type_.record.defaultScript, rest.trimmed());
        else if (block_ == QLatin1String("APERCU"))
            addLine(type_.record.previewText, rest.trimmed());
        else if (block_ == QLatin1String("RUBRIQ"))
            heading(rest.trimmed());
    }

    // Blank lines inside a script or preview text are kept as empty lines.
    static void addLine(QString& text, const QString& line) { text += QStringLiteral("\r\n") + line; }

    // The outline reads an entry's depth from its leading spaces: only
    // the blanks after it are dropped.
    void menu(const QString& rest)
    {
        QString entry = rest;
        while (!entry.isEmpty() && entry.back().isSpace())
            entry.chop(1);
        if (!entry.trimmed().isEmpty())
            source_.outline << entry;
    }

    void heading(const QString& line)
    {
        const QStringList values = valeursRubrique(line);
        if (values.isEmpty())
            return;
        Heading h;
        // values holds at least one item here; the later ones are read with value(), which gives
        // an empty string when the line is short.
        h.number = int(runtime::Val(values[0]));
        if (h.number == 0) {
            if (rubriqueNulle_)
                rubriqueNulle_(type_.code);
            return;
        }
        const QString type = values.value(2);
        h.name = values.value(1);
        // Only the first letter counts, in upper case; a missing type becomes "A".
        h.type = type.isEmpty() ? QLatin1Char('A') : type.at(0).toUpper();
        h.format = values.value(3);
        h.remark = values.value(4);
        h.table = values.value(5);
        // Index 6 is the seventh value, after number, name, type, format, remark and table.
        h.defaultFormats = values.value(kHeadingTexts);
        type_.record.headings << h;
    }

    void writeType()
    {
        // Also drops what was gathered before the first TYPE line, as it has no code.
        if (type_.code.isEmpty() || type_.label.isEmpty())
            return;
        QString& script = type_.record.defaultScript;
        // Takes off the line breaks that addLine left for blank lines after the script.
        script = script.trimmed();
        while (script.endsWith(QLatin1Char('\r')) || script.endsWith(QLatin1Char('\n')))
            script.chop(1);
        source_.types << type_;
    }

    // A reference: the function must outlive the parser. It may be empty, hence the test before
    // the call.
    const std::function<void(const QString&)>& rubriqueNulle_;
    HeadingsSource source_;
    SourceType type_;
    QString block_;
};

} // namespace

QStringList valeursRubrique(const QString& line)
{
    QStringList values;
    if (line.trimmed().isEmpty())
        return values;
    QString current;
    bool quoted = false;
    const auto push = [&] {
        QString v = current.trimmed();
        // Quotes go only when they enclose the whole trimmed value; blanks inside them are kept. A
        // lone quote stays as it is.
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
            v = v.mid(1, v.size() - 2);
        values << v;
        current.clear();
    };
    for (const QChar c : line) {
        // The quote still goes into current, for push to remove. In 12:"a:b":N the second colon is
        // text, giving 12, a:b and N. An unclosed quote takes the rest of the line into one value.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(':') && !quoted)
            push();
        else
            current += c;
    }
    // The last value has no colon after it; a line ending in ":" therefore gives an empty last
    // value.
    push();
    return values;
}

HeadingsSource parseKeywordHeadingsSource(const QString& text,
                                          const std::function<void(const QString& type)>& rubriqueNulle)
{
    KeywordParser parser(rubriqueNulle);
    // Without the carriage returns, sources with either line ending split alike.
    const QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (const QString& l : lines)
        parser.line(l);
    return parser.finish();
}

} // namespace printing
