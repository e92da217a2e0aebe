/*
 * Builds the quoted literals and field names that go into SQL statements.
 */
#include "core/format/SqlText.h"

QString sqlText(const QString& texte, QChar delimiter)
{
    QString doubled = texte;
    // Doubled before the outer delimiters are added, or these would be doubled too: a"b becomes
    // "a""b".
    doubled.replace(delimiter, QString(2, delimiter));
    return delimiter + doubled + delimiter;
}

QString EncadreNomChamp(const QString& table, const QString& champ)
{
    auto frame = [](const QString& part) {
        const QString p = part.trimmed();
        // A part already bracketed is kept, so framing it twice changes nothing.
        if (!p.contains(QLatin1Char('[')) && (p.contains(QLatin1Char(' ')) || p.contains(QChar(0x00B0))))
            return QLatin1Char('[') + p + QLatin1Char(']');
        return p;
    };
    if (table.trimmed().isEmpty())
        return frame(champ);
    return frame(table) + QLatin1Char('.') + frame(champ);
}
