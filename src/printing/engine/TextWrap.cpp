/*
 * Breaks text into lines greedily, using the caller's measure function for widths. Each paragraph
 * is split at spaces and words are added while they fit; fittingHead cuts a word too wide for a
 * line of its own.
 */
#include "printing/engine/TextWrap.h"

#include <algorithm>

namespace printing {

namespace {

// The longest head of `word` within `width`, at least one character.
qsizetype fittingHead(const QString& word, int width, const std::function<int(const QString&)>& measure)
{
    qsizetype n = 1;
    // The first character is taken unmeasured, so the cutting loop in wrapText always advances,
    // even when one character is wider than the line.
    while (n < word.size() && measure(word.left(n + 1)) <= width)
        ++n;
    return n;
}

} // namespace

QStringList wrapText(const QString& text, int width, const std::function<int(const QString&)>& measure)
{
    width = std::max(1, width);
    const int space = measure(QStringLiteral(" "));
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\r'))) {
        QString line;
        int used = 0;
        bool first = true;          // leading spaces are kept as empty words
        for (QString word : paragraph.split(QLatin1Char(' '))) {
            int w = measure(word);
            // With a width of 10 and characters of 1, "hello world foo" breaks before "world"
            // because 5 + 1 + 5 is 11; "world foo" then fits with 9.
            if (!first && used + space + w > width) {
                lines << line;
                line.clear();
                used = 0;
                first = true;
            }
            // Full pieces become lines of their own, and the remainder starts a line that later
            // words can join.
            while (w > width && word.size() > 1) {
                const qsizetype head = fittingHead(word, width, measure);
                if (!first)
                    lines << line;
                lines << word.left(head);
                line.clear();
                used = 0;
                first = true;
                word = word.mid(head);
                w = measure(word);
            }
            if (!first) {
                line += QLatin1Char(' ');
                used += space;
            }
            line += word;
            used += w;
            first = false;
        }
        // Added even when empty, so a blank paragraph keeps its line and an empty text gives one
        // line.
        lines << line;
    }
    return lines;
}

} // namespace printing
