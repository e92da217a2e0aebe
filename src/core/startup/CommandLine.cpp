/*
 * Joins the program's arguments into one line and finds switches by plain text search, the first
 * occurrence winning wherever it stands.
 */
#include "core/startup/CommandLine.h"

#include "core/errors/ErrorHooks.h"

#include <QStringList>

namespace startup {

QString commandLineText()
{
    QString line = errors::commandLine().join(QLatin1Char(' '));
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    return line;
}

bool lineContains(const QString& ligne, const QString& texte)
{
    return ligne.contains(texte, Qt::CaseInsensitive);
}

QString switchValue(const QString& ligne, const QString& nom)
{
    const qsizetype at = ligne.indexOf(nom, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    QString value = ligne.mid(at + nom.size());
    // For "/CH:" in "/CH:D:/Data /CEIM:x", the rest "D:/Data /CEIM:x" is cut at " /" and leaves
    // "D:/Data".
    const qsizetype next = value.indexOf(QLatin1String(" /"));
    if (next >= 0)
        value = value.left(next);
    return value.trimmed();
}

QString valueToLineEnd(const QString& ligne, const QString& nom)
{
    const qsizetype at = ligne.indexOf(nom, 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : ligne.mid(at + nom.size());
}

} // namespace startup
