#include "printing/engine/PageDevice.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/TextWrap.h"

#include <algorithm>

// A text too long for its item cut where it breaks, the rest going on with
// the next part of the block.
namespace printing {

int PrintEngine::linesFor(const LayoutItem& item, const QString& text) const
{
    return int(wrapText(text, item.rect.width(), [&](const QString& t) { return device().textWidth(item, t); }).size());
}

std::pair<QString, QString> PrintEngine::cutOnce(int i, const QString& value) const
{
    const LayoutItem& item = layout_.items[i];
    QString text = value;
    if (item.displayFlags & kMultiLine) {
        // A line break typed here ("\n") starts a line as one from Windows ("\r\n") does.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    } else {
        text.remove(QLatin1Char('\n'));
    }
    text.replace(QLatin1Char('\t'), QString(12, QLatin1Char(' ')));
    const int maxLines = (item.displayFlags & kMultiLine)
                             ? std::max(1, item.rect.height() / std::max(1, device().lineHeight(item)))
                             : 1;
    const auto fits = [&](qsizetype length) {
        QString part = text.left(length);
        while (part.endsWith(QLatin1Char(' ')))
            part.chop(1);
        return linesFor(item, part) <= maxLines;
    };
    if (fits(text.size()))
        return {text, QString()};
    // The longest part ending on a break character that still fits.
    static const QString breaks = QStringLiteral(" ,.;:!()+-=");
    QList<qsizetype> cuts;
    for (qsizetype c = 0; c < text.size(); ++c)
        if (breaks.contains(text[c]))
            cuts << c + 1;
    qsizetype cut = 0;
    qsizetype lo = 0;
    qsizetype hi = cuts.size() - 1;
    while (lo <= hi) {
        const qsizetype mid = (lo + hi) / 2;
        if (fits(cuts[mid])) {
            cut = cuts[mid];
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (cut == 0) {
        // No break fits: cut inside the word so that the text still ends.
        cut = 1;
        while (cut < text.size() && fits(cut + 1))
            ++cut;
    }
    return {text.left(cut), text.mid(cut).trimmed()};
}

QStringList PrintEngine::cutToFit(int i, const QString& value) const
{
    QStringList parts;
    QString text = value;
    do {
        auto [part, rest] = cutOnce(i, text);
        parts << part;
        text = rest;
    } while (!text.isEmpty());
    return parts;
}

} // namespace printing
