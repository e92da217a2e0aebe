/*
 * Cuts a line range by copying it first and deleting only when the copy took something, so a
 * failed copy leaves the document untouched.
 */
#include "documents/editor/ClipCouper.h"

#include "documents/editor/BodyDocument.h"
#include "documents/editor/ClipCopier.h"
#include "documents/editor/LineDeletion.h"

namespace body {

int ClipCouper(BodyDocument& doc, int premiere, int derniere)
{
    if (ClipCopier(doc, premiere, derniere) == 0)
        return 0;
    LineStore& store = doc.store();
    const int avant = store.count();
    const int n = deleteSelectedLines(store, premiere, derniere, deletionSettings(doc));
    // An unchanged count means no line was deleted, so the modified flag stays as it was.
    if (store.count() == avant)
        return 0;
    doc.setModified(true);
    if (store.count() == 0)
        store.OpereLigne(kReset, 0);
    return n < 1 ? 1 : n > store.count() ? store.count() : n;
}

} // namespace body
