#pragma once

#include "platform/ctl/StdBout.h"

#include <QObject>

namespace ctl {

// A button of a form's bottom bar, "Bouton<index>", pressed by its key or
// the mouse but never given the focus; a click calls click(index).
template <typename Click>
StdBout* barButton(const QString& caption, int index, QWidget* form, Click click)
{
    auto* b = new StdBout(caption, form);
    b->setObjectName(QStringLiteral("Bouton%1").arg(index));
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QPushButton::clicked, form, [click, index] { click(index); });
    return b;
}

} // namespace ctl
