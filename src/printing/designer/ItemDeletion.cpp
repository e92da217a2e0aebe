#include "printing/designer/ItemDeletion.h"

#include "printing/designer/FormulaEdit.h"

#include <QFile>

#include <algorithm>
#include <functional>

namespace printing::designer {

namespace {

bool usedBy(const QList<LayoutItem>& items, const QString& file)
{
    return std::any_of(items.begin(), items.end(),
                       [&file](const LayoutItem& i) { return i.kind == kItemImage && i.imageFile == file; });
}

} // namespace

QStringList deleteSelection(DesignerState& state)
{
    QList<int> doomed;
    for (const int i : std::as_const(state.selection))
        if (i >= 0 && i < state.layout.items.size() && !doomed.contains(i))
            doomed << i;
    if (doomed.isEmpty())
        return {};
    takeSnapshot(state);
    std::sort(doomed.begin(), doomed.end(), std::greater<>());
    QStringList files;
    for (const int i : std::as_const(doomed)) {
        const LayoutItem& item = state.layout.items[i];
        if (item.kind == kItemImage && !item.imageFile.isEmpty())
            files << item.imageFile;
        deleteItem(state, i);
    }
    state.selection.clear();
    state.modified = true;
    return files;
}

void removeUnusedImageFiles(const DesignerState& state, QStringList& pending)
{
    QStringList kept;
    for (const QString& file : std::as_const(pending)) {
        if (usedBy(state.layout.items, file) || (state.undo && usedBy(state.undo->items, file)))
            kept << file;
        else
            QFile::remove(file);
    }
    pending = kept;
}

} // namespace printing::designer
