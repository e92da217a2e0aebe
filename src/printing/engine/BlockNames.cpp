/*
 * Splits a comma-separated list into trimmed names and drops empty ones: "A, (B), , C" gives A and
 * C, or A, B and C with parentheses accepted.
 */
#include "printing/engine/BlockNames.h"

namespace printing {

QStringList listedNames(const QString& text, bool withParenthesised)
{
    QStringList out;
    for (QString n : text.split(QLatin1Char(','))) {
        n = n.trimmed();
        if (n.startsWith(QLatin1Char('(')) && n.endsWith(QLatin1Char(')'))) {
            if (!withParenthesised)
                continue;
            n = n.mid(1, n.size() - 2).trimmed();
        }
        if (!n.isEmpty())
            out << n;
    }
    return out;
}

} // namespace printing
