#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace lists {

// The choice of one of the list's fields (the field picker's search
// flavour): the captions shown and, in the same order, their references.
// The answer is the index chosen, -1 for none.
struct FieldPickRequest {
    using Answer = int;
    QStringList labels;
    QStringList references;
};

// Asks through the modal seam; without an installed window, the field
// picker just under `anchor`.
int pickField(const FieldPickRequest& request, QWidget* anchor);

} // namespace lists
