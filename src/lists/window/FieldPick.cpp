#include "lists/window/FieldPick.h"

#include "core/messages/ModalSeam.h"

#include <QMenu>
#include <QWidget>

namespace lists {

int pickField(const FieldPickRequest& request, QWidget* anchor)
{
    if (const auto answer = modal::Seam<FieldPickRequest>::ask(request))
        return *answer;
    if (modal::serverMode() || request.labels.isEmpty())
        return -1;
    QMenu menu(anchor);
    for (int i = 0; i < request.labels.size(); ++i)
        menu.addAction(request.labels[i])->setData(i);
    const QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QPoint();
    const QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : -1;
}

} // namespace lists
