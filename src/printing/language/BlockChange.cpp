/*
 * Reduces the option words to single letters, then looks up each flag's letter in the text.
 */
#include "printing/language/BlockChange.h"

namespace printing::language {

BlockChange readBlockChange(const QString& options)
{
    QString text = options.toUpper();
    // Must precede the flag lookups, or the "V" of "SAV" would also set `empty`.
    text.replace(QStringLiteral("SAV"), QStringLiteral("s"));
    text.replace(QStringLiteral("SAP"), QStringLiteral("S"));
    text.replace(QStringLiteral("TEMP"), QStringLiteral("T"));
    auto flag = [&](char letter) -> std::optional<bool> {
        const qsizetype at = text.indexOf(QLatin1Char(letter));
        if (at < 0)
            return std::nullopt;
        // The first occurrence decides: "SAV-C" becomes "s-C", giving breakBefore true and hidden
        // false.
        return !(at > 0 && text.at(at - 1) == QLatin1Char('-'));
    };
    BlockChange c;
    c.temporary = flag('T');
    c.hidden = flag('C');
    c.breakBefore = flag('s');
    c.breakAfter = flag('S');
    c.atBottom = flag('B');
    c.empty = flag('V');
    return c;
}

} // namespace printing::language
