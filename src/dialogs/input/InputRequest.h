#pragma once

#include <QString>

// What `frmInput.Saisie` asks, for whoever answers it: the window, or a test.
struct InputRequest {
    struct Answer {
        bool validated = false;
        QString text;
        bool defaultView = false; // the "Vue &initiale" box, when the caller shows it
    };

    QString label; // as shown, " :" already added
    QString value;
    QString title;
    bool emptyAllowed = true;
    int helpContext = 0;
    bool defaultViewShown = false;
    bool defaultView = false;
};

// The rule of the validate button: an empty entry is refused when it is not
// allowed (blanks only count as empty).
bool inputAccepted(const QString& text, bool emptyAllowed);

// The label as the window shows it: trimmed, followed by " :" unless it
// already ends with ":".
QString inputLabel(const QString& label);
