#pragma once

#include <QPixmap>

namespace body {

// The picture strips of the body's icon bar: four pictures per icon
// (normal, raised, pressed, greyed) side by side, and for the window icons
// two pictures (normal, pressed) of minimise, maximise, restore and close.
inline constexpr int kIconPicture = 24;
enum IconPictureState { kPictureNormal = 0, kPictureRaised = 1, kPicturePressed = 2, kPictureGreyed = 3 };
enum WindowPicture { kPictureMinimise = 0, kPictureMaximise = 1, kPictureRestore = 2, kPictureClose = 3 };

QPixmap iconStrip();
QPixmap windowIconStrip();
// One picture cut from a strip.
QPixmap stripPicture(const QPixmap& strip, int n);

} // namespace body
