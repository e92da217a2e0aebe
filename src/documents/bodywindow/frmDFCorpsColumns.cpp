/*
 * Fits the grid's columns to what they show and lays the window out again when they change.
 * Measuring comes first, so that refitting and layout start from widths that hold the values;
 * drawing waits until a document is open. Cutting the designations again can shift line numbers,
 * so the current line is found back by its NumBuf.
 */
#include "documents/bodywindow/BodyGrid.h"
#include "documents/bodywindow/frmDFCorps.h"

#include "core/messages/AfficheEtat.h"
#include "documents/editor/DesignationEdit.h"
#include "documents/editor/ProgressColumn.h"
#include "documents/editor/ValueWidths.h"

#include <QLabel>
#include <algorithm>

using namespace body;

// The floor of 200 also covers a grid narrower than its row header, where the subtraction would go
// negative.
int frmDFCorps::gridWidth() const { return std::max(grid_->width() - BodyGrid::kRowHeaderWidth, 200); }

namespace {

class GridMeasure : public TextMeasure {
public:
    explicit GridMeasure(const BodyGrid& grid) : grid_(grid) {}
    int width(QStringView text) const override { return grid_.textWidth(text.toString()); }

private:
    const BodyGrid& grid_;
};

} // namespace

void frmDFCorps::measureValues()
{
    measureValueWidths(layout_, document_->columns(), document_->store(), grid_->paintContext(), GridMeasure(*grid_));
    // The progress column put there for this invoice keeps its whole title.
    if (layout_.progressAdded)
        for (DisplayedColumn& d : layout_.columns)
            if (d.numero == kProgressColumn)
                d.least = std::max(d.least, progressTitleWidth());
}

int frmDFCorps::progressTitleWidth() const
{
    // Column numbers start at 1: the descriptions are indexed by number less one, Titre by the
    // number itself.
    const ColumnDescription& c = document_->columns()[size_t(kProgressColumn - 1)];
    return Titre[size_t(kProgressColumn)]->fontMetrics().horizontalAdvance(c.longTitle()) + 12;
}

bool frmDFCorps::widenForValues(const std::set<int>& lignes)
{
    return widenForLines(layout_, document_->columns(), document_->store(), lignes, grid_->paintContext(),
                         GridMeasure(*grid_));
}

void frmDFCorps::applyColumnLayout()
{
    measureValues();
    layoutColumns();
    if (!opened_)
        return;
    // Line and row stay as they were; full is forced because new column widths affect lines that
    // did not move.
    ScreenChange c = screen_->place(screen_->currentLine(), screen_->currentRow());
    c.full = true;
    refresh(c);
    placeCell();
    showStatus();
}

void frmDFCorps::followProgressColumn()
{
    if (!followProgress(layout_, billsProgress(document_->store()), progressTitleWidth()))
        return;
    measureValues();
    refitWidths(layout_, gridWidth());
    layoutColumns();
}

void frmDFCorps::recutDesignations()
{
    AfficheEtat(QStringLiteral("Mise en forme de la colonne 'Désignation' en cours ..."));
    LineStore& store = document_->store();
    const int row = screen_->currentRow();
    // The head line is remembered rather than the current one, which may be a continuation line
    // that the new cut removes.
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
