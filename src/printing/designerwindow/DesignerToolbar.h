#pragma once

#include <QList>
#include <QString>

#include <functional>

class QToolBar;
class QToolButton;

// The designer's top panel: buttons 0 to 13, each showing a short caption
// with its full text as tooltip. The creation tools (0, 2, 4, 5) and the
// selection (6) show which one is current; 10 is the lock.
namespace designer_toolbar {

inline constexpr int kButtons = 14;
inline constexpr int kLockButton = 10;
inline const QString kLockTip = QStringLiteral("Verrouillage");
inline const QString kUnlockTip = QStringLiteral("Déverrouillage");

// The tool a button chooses, or -1 for the buttons that choose none.
int toolOf(int button);
// The button showing `tool`; the selection's button for the others.
int buttonOf(int tool);

// The buttons, in index order, on `bar`; a click runs `click(index)`.
QList<QToolButton*> build(QToolBar* bar, const std::function<void(int)>& click);

} // namespace designer_toolbar
