/*
 * Turns the main window's geometry into one semicolon-separated setting of the current
 * workstation, and back. Reading gives a whole place or none, so one bad number discards the rest.
 */
#include "shell/mainwindow/MainPlace.h"

#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "platform/win/Twips.h"

#include <QStringList>

namespace mainwindow {

namespace {

QString section()
{
    return QStringLiteral("Poste : ") + currentStationNumber();
}

const QString kKey = QStringLiteral("Position Fenetre");

} // namespace

std::optional<MainPlace> readMainPlace()
{
    const QStringList parts = LitParametre(section(), kKey).split(QLatin1Char(';'));
    // An empty text splits into one part and gives no place; four parts are enough, a missing
    // fifth reading as not maximised.
    if (parts.size() < 4)
        return std::nullopt;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Left and top may be negative, as on a screen left of the main one, but a width or height of
    // 0 is refused.
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    MainPlace place;
    place.pixels = QRect(win::twipsToPixels(values[0]), win::twipsToPixels(values[1]), win::twipsToPixels(values[2]),
                         win::twipsToPixels(values[3]));
    place.maximised = parts.value(4).trimmed() == QLatin1String("1");
    return place;
}

void writeMainPlace(const MainPlace& place)
{
    const QRect& r = place.pixels;
    QStringList parts;
    for (int v : {r.left(), r.top(), r.width(), r.height()})
        parts << QString::number(win::pixelsToTwips(v));
    parts << QString::number(place.maximised ? 1 : 0);
    EcritParametre(section(), kKey, parts.join(QLatin1Char(';')));
}

} // namespace mainwindow
