/*
 * Turns the coded strings of a message into a MessageRequest. decodeMessage takes the text and the
 * button list apart separately, then adds the help button; the request's two index methods later
 * find the default and escape buttons by their flags. At most one button carries each flag.
 */
#include "core/messages/CodedMessage.h"

#include <QCoreApplication>

namespace messages {

DecodedText decodeText(const QString& coded)
{
    DecodedText d;
    QString s = coded;
    if (!s.isEmpty()) {
        // The position in "!i?" is the icon number, -1 when the first character is none of them
        // and stays in the text. "!#Texte@suite" gives icon 0, one beep and the lines "Texte" and
        // "suite".
        d.icon = static_cast<int>(QStringLiteral("!i?").indexOf(s.at(0)));
        if (d.icon >= 0)
            s.remove(0, 1);
    }
    int n = 0;
    while (n < s.size() && s.at(n) == QLatin1Char('#'))
        ++n;
    d.beeps = n;
    s.remove(0, n);
    d.lines = s.split(QLatin1Char('@'));
    return d;
}

QList<MessageButton> decodeButtons(const QString& list, bool allowInfo)
{
    QStringList parts = (list.isEmpty() ? QStringLiteral("-+&Ok") : list).split(QLatin1Char(';'));
    // A trailing ";" would only add a blank button after the numbered ones.
    while (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();

    QList<MessageButton> buttons;
    bool haveDefault = false;
    bool haveEscape = false;
    for (QString part : parts) {
        MessageButton b;
        // Markers may come in any order; the first other character starts the caption. Without
        // allowInfo a "\" ends the loop and stays in the caption.
        for (;;) {
            if (part.startsWith(QLatin1Char('+')))
                b.isDefault = true;
            else if (part.startsWith(QLatin1Char('-')))
                b.isEscape = true;
            else if (allowInfo && part.startsWith(QLatin1Char('\\')))
                b.isInfo = true;
            else
                break;
            part.remove(0, 1);
        }
        // Callers never repeat a marker; should one do so, the first wins so
        // that Enter and Esc still press exactly one button each.
        if (b.isDefault && haveDefault)
            b.isDefault = false;
        if (b.isEscape && haveEscape)
            b.isEscape = false;
        haveDefault = haveDefault || b.isDefault;
        haveEscape = haveEscape || b.isEscape;
        // Done after the split on ";", so "&Oui,O" stays one button and becomes "&Oui;O".
        part.replace(QLatin1Char(','), QLatin1Char(';'));
        b.caption = part;
        buttons.append(b);
    }
    return buttons;
}

MessageRequest decodeMessage(const QString& text, const QString& title, const QString& buttons,
                             int helpContext, bool allowInfo)
{
    MessageRequest r;
    const DecodedText d = decodeText(text);
    r.icon = d.icon;
    r.beeps = d.beeps;
    r.lines = d.lines;
    r.title = title.isEmpty() ? QCoreApplication::applicationName() : title;
    r.helpContext = helpContext;
    r.buttons = decodeButtons(buttons, allowInfo);
    // Added last so that the caller's buttons keep their numbers: after "+&Oui;-&Non" the help
    // button is 3.
    if (helpContext != 0) {
        MessageButton help;
        help.caption = QStringLiteral("Aide");
        help.isHelp = true;
        r.buttons.append(help);
    }
    return r;
}

// Counts from 0, unlike the 1-based Answer; -1 when no button is marked.
int MessageRequest::defaultIndex() const
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i).isDefault)
            return i;
    return -1;
}

int MessageRequest::escapeIndex() const
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i).isEscape)
            return i;
    return -1;
}

} // namespace messages
