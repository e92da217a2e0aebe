#include "platform/ctl/KeyNames.h"

#include <QStringList>

namespace ctl {

// Captions name some keys in English, or Escape three ways; the key
// handling still reads the caption's own label.
QString shownKeyName(const QString& keyLabel)
{
    const QString upper = keyLabel.toUpper();
    static const QStringList escape{QStringLiteral("ESC"), QStringLiteral("ECHAP"), QStringLiteral("ÉCHAP")};
    if (escape.contains(upper))
        return QStringLiteral("Ech");
    if (upper == QLatin1String("PGDN"))
        return QStringLiteral("Pg Suiv");
    if (upper == QLatin1String("PGUP"))
        return QStringLiteral("Pg Préc");
    if (upper == QLatin1String("INS"))
        return QStringLiteral("Inser");
    if (upper == QLatin1String("DEL"))
        return QStringLiteral("Suppr");
    return keyLabel;
}

} // namespace ctl
