#pragma once

#include <QString>

class QWidget;

// What the memo editor asks, for whoever answers it: the window (installed
// at start by the dialogs) or a test.
struct MemoRequest {
    struct Answer {
        bool validated = false;
        QString text;
    };

    QString text;
    QString title; // empty: the window keeps its own caption
    bool readOnly = false;
    int helpContext = 0;
    QWidget* parent = nullptr;
};
