#include "documents/bodywindow/BodyGrid.h"
#include "documents/bodywindow/frmDFCorps.h"

#include "core/messages/AfficheEtat.h"
#include "documents/editor/DesignationEdit.h"

#include <algorithm>

using namespace body;

int frmDFCorps::gridWidth() const { return std::max(grid_->width() - BodyGrid::kRowHeaderWidth, 200); }

void frmDFCorps::applyColumnLayout()
{
    layoutColumns();
    if (!opened_)
        return;
    ScreenChange c = screen_->place(screen_->currentLine(), screen_->currentRow());
    c.full = true;
    refresh(c);
    placeCell();
    showStatus();
}

void frmDFCorps::recutDesignations()
{
    AfficheEtat(QStringLiteral("Mise en forme de la colonne 'Désignation' en cours ..."));
    LineStore& store = document_->store();
    const int row = screen_->currentRow();
    const qint32 head = store.line(designationHead(store, screen_->currentLine())).NumBuf;
    if (screen_->hasSelection())
        screen_->clearSelection();
    RecoupeDesignations(*document_);
    int line = 1;
    for (int i = 1; i <= store.count(); ++i)
        if (store.line(i).NumBuf == head) {
            line = i;
            break;
        }
    screen_->place(line, row);
    PaginationPerimee();
    grid_->repaintAll();
    AfficheEtat(QString());
}
