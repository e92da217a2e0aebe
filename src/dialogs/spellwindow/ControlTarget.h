#pragma once

#include <QPointer>
#include <QWidget>

#include "dialogs/spelling/DicoChecker.h"

namespace spelling {

// The field of a form under check: an entry field of the control library
// or a plain text box (one line or several).
class ControlTarget : public SpellTarget {
public:
    explicit ControlTarget(QWidget* control) : control_(control) {}
    QWidget* control() const { return control_; }

    static QString textOf(QWidget* control);
    // 4 entry field, 1 text box, -1 any other control.
    static int kindOf(QWidget* control);

    void setText(const QString& text) override;
    void select(int start, int length) override;

private:
    QPointer<QWidget> control_;
};

} // namespace spelling
