/*
 * Translates control sequences between decimal codes and a readable form, both as tokens separated
 * by spaces. Writing goes code by code; reading tries a control name first, then a bracketed code,
 * then a single character. "27 69" becomes "Esc E" and reads back as "27 69".
 */
#include "printing/textmode/SequenceForms.h"

#include <QStringList>

namespace printing {

namespace {

// Four characters an entry; an entry's position is its code.
const QString kControlNames = QStringLiteral("NUL SOH STX ETX EOT ENQ ACK BEL BS  HT  LF  VT  FF  CR  SO  SI  "
                                             "DLE DC1 DC2 DC3 DC4 NAK SYN ETB CAN EM  SUB Esc FS  GS  RS  US  Spc ");

// Gives the code of a control name, or -1. "Esc" stands at position 108 of the table, so its code
// is 108 / 4 = 27.
int controlCode(const QString& token)
{
    if (token.isEmpty() || token.size() > 3)
        return -1;
    for (int code = 0; code * 4 < kControlNames.size(); ++code)
        if (kControlNames.mid(code * 4, 4).trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return code;
    return -1;
}

// "(13)" at the start of `token`: its code and the length read.
std::pair<int, qsizetype> bracketedCode(const QString& token)
{
    if (!token.startsWith(QLatin1Char('(')))
        return {-1, 0};
    const qsizetype close = token.indexOf(QLatin1Char(')'));
    bool ok = false;
    // "()" has its bracket at position 1 and so holds no code; its characters are then read one by
    // one.
    const int code = close > 1 ? token.mid(1, close - 1).trimmed().toInt(&ok) : -1;
    if (!ok || code < 0 || code > 255)
        return {-1, 0};
    return {code, close + 1};
}

} // namespace

QString decimalToAscii(const QString& decimal)
{
    QStringList out;
    for (const QString& token : decimal.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int code = token.toInt(&ok);
        // Skips a token that is not a number from 0 to 255 and goes on with the rest.
        if (!ok || code < 0 || code > 255)
            continue;
        if (code == 27)
            out << QStringLiteral("Esc");
        else if (code < 33)
            out << QLatin1Char('(') + QString::number(code) + QLatin1Char(')');
        else
            out << QString(QChar(code));
    }
    // The space keeps codes apart: 83 79 gives "S O", which reads back as two characters, while
    // "SO" would read as the single code 14.
    return out.join(QLatin1Char(' '));
}

QString asciiToDecimal(const QString& ascii)
{
    QStringList out;
    for (QString token : ascii.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // What follows a code read from the token's head is a token again.
        while (!token.isEmpty()) {
            if (const int code = controlCode(token); code >= 0) {
                out << QString::number(code);
                break;
            }
            const auto [code, length] = bracketedCode(token);
            if (code >= 0) {
                out << QString::number(code);
                // "(27)E" gives 27 here, then "E" goes round the loop again and gives 69.
                token = token.mid(length);
                continue;
            }
            const char16_t c = token.at(0).unicode();
            // A character above 255 has no one-byte code and becomes 63, the code of "?".
            out << QString::number(c <= 0xFF ? int(c) : int('?'));
            token = token.mid(1);
        }
    }
    return out.join(QLatin1Char(' '));
}

} // namespace printing
