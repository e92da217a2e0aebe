#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs `drive` on the modal window once its event loop is running, so a test
// can type into a real dialog shown with exec().
inline void whenModalShown(std::function<void(QWidget*)> drive)
{
    QTimer::singleShot(0, [drive] { drive(QApplication::activeModalWidget()); });
}
