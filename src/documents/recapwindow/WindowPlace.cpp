/*
 * Turns a window's position into the stored setting and back, between screen pixels and twips. A
 * setting that does not give two whole numbers counts as no place at all, and is then replaced by
 * the centred one.
 */
#include "documents/recapwindow/WindowPlace.h"

#include "core/forms/FormOpening.h"
#include "core/forms/OwnerTie.h"
#include "core/positions/PositionFiche.h"
#include "core/settings/Parametres.h"
#include "platform/win/Twips.h"

#include <QRect>
#include <QStringList>
#include <QWidget>

namespace body {

void WindowPlace::restore(QWidget* w) const
{
    const QStringList parts = LitParametre(section, key).split(u';');
    bool okTop = false, okLeft = false;
    const int top = parts.value(0).trimmed().toInt(&okTop);
    const int left = parts.value(1).trimmed().toInt(&okLeft);
    // A missing part reads as an empty string, which toInt refuses, so an empty setting and a lone
    // "120" both end here.
    if (parts.size() < 2 || !okTop || !okLeft) {
        CentreFeuille(w, true);
        save(w);
        return;
    }
    PlaceFeuille(w, QRect(win::twipsToPixels(left), win::twipsToPixels(top), 0, 0), false);
}

void tieToBody(QWidget* window, QObject* corps)
{
    forms::tieToOwner(window, corps);
}

void WindowPlace::save(const QWidget* w) const
{
    // The top comes first, in the order restore() reads the parts.
    EcritParametre(section, key,
                   QString::number(win::pixelsToTwips(w->pos().y())) + QLatin1Char(';')
                       + QString::number(win::pixelsToTwips(w->pos().x())));
}

} // namespace body
