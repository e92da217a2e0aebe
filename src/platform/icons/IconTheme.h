#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// Pictures read from a free icon theme installed on the machine (Breeze, in
// SVG): nothing is shipped with the program, and a machine without the
// theme simply finds no picture.
namespace icons {

// The theme's folder; empty when the theme is not installed.
QString themeFolder();
// Points the look-up at another folder (an empty one stands for a machine
// without the theme); an empty text goes back to the installed theme.
void setThemeFolder(const QString& folder);

// The file of a named picture whose design is the smallest at least `size`
// pixels, else the largest below; empty when the theme has none.
QString picturePath(const QString& name, int size);

// The first of the names the theme has, drawn at size x size pixels; null
// when it has none of them or the file cannot be read.
QPixmap picture(const QStringList& names, int size);

// Draws the first picture each list names at size x size pixels on another
// thread, for the next look-ups to take; call with the application made.
void prepare(const QList<QStringList>& lists, int size);

// The picture of a disabled or denied control: grey and faded.
QPixmap greyed(const QPixmap& picture);

} // namespace icons
