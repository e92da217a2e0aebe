#pragma once

#include <QList>
#include <QString>

namespace lists {

// One entry of a button-bar string "index,caption,key label,key code,image,
// modifies": a button, a check box (key code 0) or a gap.
struct BarEntry {
    enum Kind { Button, CheckBox, Gap };
    Kind kind = Gap;
    int index = 0;          // 0 to 20
    QString caption;
    QString keyLabel;       // a check box: its initial value
    int keyCode = 0;
    int image = 0;
    QString resource;       // after ":" in the image field
    bool modifies = false;
};

inline constexpr int kMaxBarIndex = 20;

QList<BarEntry> splitButtons(const QString& boutons);

// Every entry is a button that closes the window (Esc, F2 or index 0).
bool isCloseOnlyBar(const QList<BarEntry>& entries);

} // namespace lists
