/*
 * Turns the two spellings of a field's format into one EntryFormat and writes the short one back.
 * parseLongFormat starts from a blank record, takes the type from the first letter and hands the
 * remaining tokens to readOption. applyShortFormat is told the type, as the short form has no
 * letter for it, and rebuilds a record that already exists. Both go through readDigits and
 * readChoices, so digits and choice lists mean the same in either spelling. Words that nothing
 * recognises are passed over without an error.
 */
#include "platform/entry/EntryFormat.h"

#include "platform/entry/CompanyDecimals.h"

#include <algorithm>

namespace entry {

namespace {

// Splits on blanks, keeping a double-quoted part (choice lists hold blanks).
QStringList longTokens(const QString& s)
{
    // The quotes stay in the token, because parseLongFormat knows a choice list by its leading
    // quote. A quote left open runs to the end of the string. Several blanks in a row give no
    // empty token.
    QStringList tokens;
    QString cur;
    bool quoted = false;
    for (QChar c : s) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            cur += c;
        } else if (c.isSpace() && !quoted) {
            if (!cur.isEmpty())
                tokens << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.isEmpty())
        tokens << cur;
    return tokens;
}

// Accepts "99,99" as well as "99.99". The optional keeps a missing or unreadable number apart from
// 0, which is a valid bound.
std::optional<double> readNumber(QString s)
{
    s = s.trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// An unreadable item leaves the bound alone, and the first readable one is taken as it is. After
// that pick, a min or a max, decides: ">0;>5" moves the lower bound from 0 to 5.
template <class Pick>
void tighten(std::optional<double>& bound, std::optional<double> item, Pick pick)
{
    if (item)
        bound = bound ? pick(*bound, *item) : *item;
}

// Fifteen significant digits give back a bound as it was typed: 99.99 stays "99.99", where
// seventeen would show 99.989999999999995.
QString writeNumber(double v) { return QString::number(v, 'g', 15); }

// "8.2", "10.Q", "3.4": digits before and after the point.
void readDigits(EntryFormat& f, const QString& item)
{
    const int dot = item.indexOf(QLatin1Char('.'));
    f.digits = item.left(dot).toInt();
    const QString dec = item.mid(dot + 1).trimmed();
    f.decimalsMarker = QChar();
    f.decimals = 0;
    // "10.Q" keeps the marker and leaves decimals at 0, so that effectiveDecimals looks the count
    // up on each call. "8.2" clears any earlier marker and stores 2.
    if (dec.size() == 1 && decimalsForMarker(dec.at(0)) >= 0)
        f.decimalsMarker = dec.at(0).toUpper();
    else
        f.decimals = dec.toInt();
}

void readChoices(EntryFormat& f, QString list)
{
    if (list.endsWith(QLatin1String("#F"))) {
        f.closedList = true;
        list.chop(2);
    }
    // In "&Oui;&Non;#F" the cut of "#F" leaves a final ";", and the split then ends in an empty
    // item, which is dropped. Empty items between two captions are kept.
    QStringList items = list.split(QLatin1Char(';'));
    while (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    f.choices = items;
}

void readRange(EntryFormat& f, const QString& range)
{
    // "0->99.99" gives both bounds, and "->99.99" only the upper one, since an empty side reads as
    // no number. Without an arrow the text is a pattern, such as "4457*".
    const int arrow = range.indexOf(QLatin1String("->"));
    if (arrow < 0) {
        f.pattern = range;
        return;
    }
    f.lower = readNumber(range.left(arrow));
    f.upper = readNumber(range.mid(arrow + 2));
}

void readOption(EntryFormat& f, const QString& tok)
{
    const int eq = tok.indexOf(QLatin1Char('='));
    const QString key = eq < 0 ? tok.toUpper() : tok.left(eq).toUpper();
    const QString val = eq < 0 ? QString() : tok.mid(eq + 1);
    if (key == QLatin1String("CAR")) {
        if (val == QLatin1String("M"))
            f.letters = LetterCase::Upper;
        else if (val == QLatin1String("*"))
            f.letters = LetterCase::Hidden;
        else
            f.letters = LetterCase::AsTyped;
    } else if (key == QLatin1String("RCH")) {
        if (eq < 0)
            f.search = true;
        else if (val.toUpper() == QLatin1String("F"))
            f.closedList = true;
    } else if (key == QLatin1String("SEL")) {
        f.selectOnFocus = val.toInt() != 0;
    } else if (key == QLatin1String("FIL")) {
        f.allowed = val;
    } else if (key == QLatin1String("PAD")) {
        QString v = val;
        f.padRight = false;
        // D or G is a side only when a character follows it. "D0" fills with "0" on the right, "0"
        // alone fills on the left and sets zeroPadded, and a lone "D" is itself the fill
        // character.
        if (v.size() > 1 && (v.at(0) == QLatin1Char('D') || v.at(0) == QLatin1Char('G'))) {
            f.padRight = v.at(0) == QLatin1Char('D');
            v.remove(0, 1);
        }
        f.padChar = v.isEmpty() ? QChar() : v.at(0);
        f.zeroPadded = !f.padRight && f.padChar == QLatin1Char('0');
    } else if (key == QLatin1String("OBL")) {
        f.mandatory = val.toUpper().startsWith(QLatin1Char('O'));
    } else if (key == QLatin1String("PLG")) {
        readRange(f, val);
    } else if (key == QLatin1String("AFF")) {
        // "0:" followed by nothing: a zero is shown as nothing
        f.blankZero = val == QLatin1String("0:");
    } else if (key == QLatin1String("CAD")) {
        f.leftAligned = val.toUpper() == QLatin1String("G");
    }
}

} // namespace

int EntryFormat::effectiveDecimals() const
{
    if (!decimalsMarker.isNull())
        return decimalsForMarker(decimalsMarker);
    return decimals;
}

EntryFormat parseLongFormat(const QString& format)
{
    EntryFormat f;
    QStringList tokens = longTokens(format);
    if (tokens.isEmpty())
        return f;
    // longTokens gives no empty token, so the head has at least one character. An unknown letter
    // leaves the default type, a text without limit, and the options are still read.
    const QString head = tokens.takeFirst();
    const QChar t = head.at(0).toUpper();
    if (t == QLatin1Char('A')) {
        f.type = TypeText;
        f.length = head.mid(1).toInt();
    } else if (t == QLatin1Char('N')) {
        f.type = TypeNumber;
        // readDigits needs a point. With a bare "8" it would find none and take the 8 for the
        // decimals as well, so "N8" is passed on as "8.0".
        readDigits(f, head.mid(1).contains(QLatin1Char('.')) ? head.mid(1) : head.mid(1) + QStringLiteral(".0"));
    } else if (t == QLatin1Char('D')) {
        f.type = TypeDate;
        const QString kind = head.mid(1).toUpper();
        f.dateKind = kind == QLatin1String("MA")   ? DateKind::MonthYear
                     : kind == QLatin1String("HM") ? DateKind::HourMinute
                                                   : DateKind::DayMonthYear;
    } else if (t == QLatin1Char('M')) {
        f.type = TypeChoice;
        QString list = head.mid(1);
        // In M "&Oui;&Non;" the list is a token of its own. It is taken out here so that the loop
        // below doesn't read it as an option.
        if (list.isEmpty() && !tokens.isEmpty() && tokens.first().startsWith(QLatin1Char('"')))
            list = tokens.takeFirst();
        list.remove(QLatin1Char('"'));
        readChoices(f, list);
    }
    for (const QString& tok : tokens)
        readOption(f, tok);
    return f;
}

// Each call replaces what the previous short form said and adds nothing to it. "2.2;>0;<99.99;B"
// gives 2 digits, 2 decimals, the bounds 0 and 99.99, and a zero shown as nothing.
void applyShortFormat(EntryFormat& f, const QString& format, int type)
{
    // Long-only options survive; everything the short form can say is reset.
    EntryFormat fresh;
    fresh.allowed = f.allowed;
    fresh.padChar = f.padChar;
    fresh.padRight = f.padRight;
    fresh.mandatory = f.mandatory;
    fresh.pattern = f.pattern;
    fresh.type = type;
    f = fresh;

    if (type == TypeChoice) {
        readChoices(f, format);
        return;
    }
    const QStringList items = format.split(QLatin1Char(';'));
    // Noted here and applied after the loop, so "F" may stand anywhere among the roots.
    bool optionalAccount = false;
    for (const QString& raw : items) {
        const QString item = raw.trimmed();
        if (item.isEmpty())
            continue;
        if (type == TypeAccount) {
            if (item == QLatin1String("F"))
                optionalAccount = true;
            else if (item == QLatin1String("R"))
                f.search = true;
            else
                f.roots << item;
            continue;
        }
        // The order of the tests matters: "<99.99" holds a point too and must be taken as a bound
        // before the test for digits and decimals. Likewise "2.2" must be caught before the test
        // for a leading digit, which would read it as a length.
        const QChar c = item.at(0);
        // Bounds are inclusive: "<=" and ">=" say the same as "<" and ">".
        const int skip = item.size() > 1 && item.at(1) == QLatin1Char('=') ? 2 : 1;
        // Several bounds of one side: the tightest wins.
        if (c == QLatin1Char('<'))
            tighten(f.upper, readNumber(item.mid(skip)), [](double a, double b) { return std::min(a, b); });
        else if (c == QLatin1Char('>'))
            tighten(f.lower, readNumber(item.mid(skip)), [](double a, double b) { return std::max(a, b); });
        else if (item.contains(QLatin1Char('.')))
            readDigits(f, item);
        else if (c.isDigit())
            f.length = item.toInt();
        else if (item == QLatin1String("M"))
            f.letters = LetterCase::Upper;
        else if (item == QLatin1String("m"))
            f.letters = LetterCase::AsTyped;
        else if (item == QLatin1String("*"))
            f.letters = LetterCase::Hidden;
        else if (item == QLatin1String("R"))
            f.search = true;
        else if (item == QLatin1String("S"))
            f.selectOnFocus = true;
        else if (item == QLatin1String("B"))
            f.blankZero = true;
        else if (item == QLatin1String("G"))
            f.leftAligned = true;
        else if (item == QLatin1String("Z"))
            f.zeroPadded = true;
        else if (item.toUpper() == QLatin1String("JMA"))
            f.dateKind = DateKind::DayMonthYear;
        else if (item.toUpper() == QLatin1String("MA"))
            f.dateKind = DateKind::MonthYear;
        else if (item.toUpper() == QLatin1String("HM"))
            f.dateKind = DateKind::HourMinute;
    }
    // These are fixed for accounts, whatever the items say. The mandatory flag carried over from
    // the earlier format is overwritten: only "F" makes the account optional.
    if (type == TypeAccount) {
        f.length = 9;
        f.letters = LetterCase::Upper;
        f.mandatory = !optionalAccount;
    }
}

// Writes items that applyShortFormat can read again: "A8 Car=M RCH Sel=-1" comes back as
// "8;M;R;S". The type and the long-only options are not in the text. Choices and accounts return
// early, without the display flags added at the end.
QString shortFormat(const EntryFormat& f)
{
    QStringList items;
    switch (f.type) {
    case TypeChoice:
        items = f.choices;
        if (f.closedList)
            items << QStringLiteral("#F");
        return items.join(QLatin1Char(';'));
    case TypeAccount:
        items = f.roots;
        if (f.search)
            items << QStringLiteral("R");
        if (!f.mandatory)
            items << QStringLiteral("F");
        return items.join(QLatin1Char(';'));
    case TypeNumber:
        // The marker is written and not the count it stands for, so "10.Q" read again still
        // follows the company's decimals.
        items << QString::number(f.digits) + QLatin1Char('.')
                     + (f.decimalsMarker.isNull() ? QString::number(f.decimals) : QString(f.decimalsMarker));
        if (f.lower)
            items << QLatin1Char('>') + writeNumber(*f.lower);
        if (f.upper)
            items << QLatin1Char('<') + writeNumber(*f.upper);
        if (f.blankZero)
            items << QStringLiteral("B");
        break;
    case TypeDate:
        items << (f.dateKind == DateKind::MonthYear    ? QStringLiteral("MA")
                  : f.dateKind == DateKind::HourMinute ? QStringLiteral("HM")
                                                       : QStringLiteral("JMA"));
        break;
    default:
        if (f.length > 0)
            items << QString::number(f.length);
        if (f.letters == LetterCase::Upper)
            items << QStringLiteral("M");
        else if (f.letters == LetterCase::Hidden)
            items << QStringLiteral("*");
        else
            items << QStringLiteral("m");
        break;
    }
    if (f.search)
        items << QStringLiteral("R");
    if (f.selectOnFocus)
        items << QStringLiteral("S");
    if (f.leftAligned)
        items << QStringLiteral("G");
    if (f.zeroPadded)
        items << QStringLiteral("Z");
    return items.join(QLatin1Char(';'));
}

QString choiceLetter(const QString& caption)
{
    // "&Oui" gives "O" and "Ann&uler" gives "U". An "&" at the very end has no letter after it, so
    // the first character serves instead.
    const int amp = caption.indexOf(QLatin1Char('&'));
    if (amp >= 0 && amp + 1 < caption.size())
        return caption.at(amp + 1).toUpper();
    return caption.isEmpty() ? QString() : QString(caption.at(0).toUpper());
}

QString choiceDisplay(const QString& caption)
{
    QString s = caption;
    return s.remove(QLatin1Char('&'));
}

} // namespace entry
