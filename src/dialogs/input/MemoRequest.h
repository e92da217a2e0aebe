#pragma once

#include <QString>

// What the memo editor asks, for whoever answers it: the window, or a test.
struct MemoRequest {
    struct Answer {
        bool validated = false;
        QString text;
    };

    QString text;
    QString title; // empty: the window keeps its own caption
    bool readOnly = false;
    int helpContext = 0;
};
