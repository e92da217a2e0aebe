#pragma once

#include <QString>

#include <functional>

class QWidget;

// The program's one tooltip window belongs to the shell; the windows below it
// reach it through these calls, which the shell fills at start. Without them
// no tip shows and text is measured in the application's font.
namespace forms {

struct TooltipHooks {
    std::function<void(QWidget* control, const QString& text)> show;
    std::function<void(QWidget* window)> setOwner;
    std::function<int(const QString& text)> textWidthTwips;
};
void setTooltipHooks(TooltipHooks hooks);

// Shows the control's tip (its "Tag" when no text is given); no control hides it.
void showTooltip(QWidget* control, const QString& text = QString());

// The window that must be active for tips to show; none stands for the main
// window and hides the tip shown.
void setTooltipOwner(QWidget* window);
QWidget* tooltipOwner();

// Text widths in the tooltip window's font, the ruler the record forms size
// their fields with.
int tooltipTextWidthTwips(const QString& text);
int tooltipCharacterWidthTwips();

// A window outside the main window owns the tips while it is active, and
// gives them back when it is deactivated, hidden or destroyed.
void ownTooltipsWhileActive(QWidget* window);

// The pointer moving over the control shows its tip.
void showTooltipOnHover(QWidget* control);

} // namespace forms
