/*
 * Takes the field index from the modal seam when it answers, otherwise from a picker dialog;
 * server mode or an empty label list gives -1 without a dialog.
 */
#include "lists/window/FieldPick.h"

#include "core/messages/ModalSeam.h"

#include "lists/window/frmListeChamps.h"

#include <QWidget>

namespace lists {

int pickField(const FieldPickRequest& request, QWidget* anchor)
{
    if (const auto answer = modal::Seam<FieldPickRequest>::ask(request))
        return *answer;
    if (modal::serverMode() || request.labels.isEmpty())
        return -1;
    frmListeChamps picker;
    QList<FieldLine> lines;
    // value(i) gives an empty reference when there are fewer references than labels.
    for (int i = 0; i < request.labels.size(); ++i)
        lines << FieldLine{request.labels[i], request.references.value(i), false};
    picker.setLines(lines);
    if (anchor)
        picker.move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    return picker.exec() == QDialog::Accepted ? picker.chosenIndex() : -1;
}

} // namespace lists
