#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

// Runs `step` on the pop-up menu once it shows; `after` is the menu that
// opened it (a submenu comes on top of its menu).
inline void whenPopup(QMenu* after, std::function<void(QMenu*)> step, int tries = 100)
{
    QTimer::singleShot(10, [=] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if ((!m || m == after || !m->isVisible()) && tries > 0) {
            whenPopup(after, step, tries - 1);
            return;
        }
        ASSERT_NE(m, nullptr) << "no pop-up menu";
        step(m);
    });
}

inline void clickEntry(QMenu* m, QAction* a)
{
    if (!m->actions().contains(a)) {
        ADD_FAILURE() << a->text().toStdString() << " is not in " << m->title().toStdString();
        m->close();
        return;
    }
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
}
