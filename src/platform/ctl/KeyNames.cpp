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
    // The list bars give Delete and Enter as "Sup" and "Ent": the keys read
    // as a French keyboard names them.
    if (upper == QLatin1String("DEL") || upper == QLatin1String("SUP"))
        return QStringLiteral("Suppr");
    if (upper == QLatin1String("ENT") || upper == QLatin1String("ENTER"))
        return QStringLiteral("Entrée");
    return keyLabel;
}

} // namespace ctl
