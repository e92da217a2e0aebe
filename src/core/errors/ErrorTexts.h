#pragma once

#include <QString>

// The French explanation shown for a run-time error, and whether the program
// may go on after it.
struct ErrorExplanation {
    QString text;
    bool goesOn = false;
};

ErrorExplanation explainError(int number, const QString& description);
