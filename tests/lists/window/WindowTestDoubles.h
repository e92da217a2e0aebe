#pragma once

#include "lists/window/ListOwner.h"

#include <QApplication>
#include <QList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace windowtests {

class QuietOwner : public lists::ListOwner {
public:
    void FromZUVListe(lists::frmZUVListe*, const QString&, int) override {}
};

// Sends keys to the pop-up menu once it runs its own loop.
inline void typeInPopup(const QList<int>& keys)
{
    QTimer::singleShot(0, [keys] {
        for (int key : keys) {
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            QTest::keyClick(popup, Qt::Key(key));
        }
    });
}

} // namespace windowtests
