#pragma once

#include <QString>

#include <functional>

// The main window's look while a document body fills it. The shell fills
// these at start; without them the body changes nothing of the main window.
namespace forms {

struct MainWindowLook {
    // The main caption followed by " - " and the body's caption, the icon
    // bar hidden and its menu entry disabled.
    std::function<void(const QString& caption)> fullScreen;
    // The main window's own caption, icon bar and menu entry back.
    std::function<void()> normal;
    // The top of the main window's bottom panel, in global coordinates.
    std::function<int()> bottomPanelTop;
};

MainWindowLook& mainWindowLook();

} // namespace forms
