#pragma once

#include <QRect>

#include <optional>

// Where the main window was left, kept per workstation in the shared
// settings ("Position Fenetre": left;top;width;height in twips, then 1 when
// maximised).
namespace mainwindow {

struct MainPlace {
    QRect pixels;   // the inner geometry, frame excluded
    bool maximised = false;
};

std::optional<MainPlace> readMainPlace();
void writeMainPlace(const MainPlace& place);

} // namespace mainwindow
