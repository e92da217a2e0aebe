/*
 * Reads and writes the body's place in the station's settings, under separate keys for the two
 * document kinds told apart by devis. positionText() writes the four numbers that
 * applyBodyPlacement() reads back, so their order and unit must agree. fullScreenRect() stands
 * apart and just computes a rectangle.
 */
#include "documents/bodywindow/BodyPlacement.h"

#include "core/positions/PositionFiche.h"
#include "core/settings/Parametres.h"
#include "documents/editor/BodySettings.h"
#include "platform/win/Twips.h"

#include <QRect>
#include <QStringList>
#include <QWidget>

namespace body {

namespace {

QString key(bool devis, const char* name)
{
    return settingsPrefix(devis) + QString::fromUtf8(name);
}

QString positionText(const QWidget* corps)
{
    const QRect r(corps->pos(), corps->size());
    QStringList parts;
    for (int v : {r.top(), r.left(), r.width(), r.height()})
        parts << QString::number(win::pixelsToTwips(v));
    return parts.join(u';');
}

bool normalState(const QWidget* corps)
{
    // In the other states pos() and size() describe a minimised or enlarged window, which must not
    // replace the saved place.
    return !(corps->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace

void applyBodyPlacement(QWidget* corps, bool devis, bool pleinEcran)
{
    if (pleinEcran || !corps)
        return;
    const QStringList parts = LitParametre(stationSection(), key(devis, "Position")).split(u';');
    int v[4] = {};
    bool ok = parts.size() == 4;
    // Stops at the first part that is no number: "120;;9000;6000" fails at the second. A negative
    // top or left is accepted, a width or height of zero or less is not.
    for (int i = 0; ok && i < 4; ++i)
        v[i] = parts[i].trimmed().toInt(&ok);
    if (!ok || v[2] <= 0 || v[3] <= 0) {
        PlaceFeuille(corps, QRect(corps->pos(), corps->size()), true);
        EcritParametre(stationSection(), key(devis, "Position"), positionText(corps));
        return;
    }
    // The text holds top before left, while QRect takes left first, hence v[1] before v[0].
    PlaceFeuille(corps,
                 QRect(win::twipsToPixels(v[1]), win::twipsToPixels(v[0]), win::twipsToPixels(v[2]),
                       win::twipsToPixels(v[3])),
                 true);
}

void writeBodyPlacement(const QWidget* corps, bool devis, bool pleinEcran)
{
    EcritParametre(stationSection(), key(devis, "Plein écran"), pleinEcran ? QStringLiteral("1") : QStringLiteral("0"));
    if (!pleinEcran && corps && normalState(corps))
        EcritParametre(stationSection(), key(devis, "Position"), positionText(corps));
}

void saveBodyPosition(const QWidget* corps, bool devis)
{
    // The window state is not tested here, so the call must come while the body still stands at
    // its normal place.
    if (corps)
        EcritParametre(stationSection(), key(devis, "Position"), positionText(corps));
}

QRect fullScreenRect(const QRect& client, int bottomPanelTop, int screenWidth, const QRect& available)
{
    const int left = client.left() + win::twipsToPixels(-60);
    const int top = client.top() + win::twipsToPixels(-345);
    // At 96 dots per inch 345 twips are 23 pixels: a client top of 100 gives 77, and a panel at
    // 900 gives a height of 823.
    const QRect r(left, top, screenWidth + 4, bottomPanelTop - top);
    return available.isEmpty() ? r : r.intersected(available);
}

} // namespace body
