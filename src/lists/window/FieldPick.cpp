#include "lists/window/FieldPick.h"

#include "core/messages/ModalSeam.h"

#include <QMenu>
#include <QWidget>

namespace lists {

int ChoisitChamp(const FieldPickRequest& request, QWidget* anchor)
{
    if (const auto answer = modal::Seam<FieldPickRequest>::ask(request))
        return *answer;
    if (modal::serverMode() || request.libelles.isEmpty())
        return -1;
    QMenu menu(anchor);
    for (int i = 0; i < request.libelles.size(); ++i)
        menu.addAction(request.libelles[i])->setData(i);
    const QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QPoint();
    const QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : -1;
}

} // namespace lists
