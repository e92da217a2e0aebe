/*
 * Turns a root and a code into an account by padding, then cutting to six characters.
 */
#include "parties/records/CompteTiers.h"

#include "core/format/Texte.h"

QString CompteTiers(const QString& racine, const QString& code)
{
    QString sansBlancs = code;
    sansBlancs.remove(QLatin1Char(' '));
    return VerifieCaracteresCode(racine + (QStringLiteral("000000") + sansBlancs).right(6));
}
