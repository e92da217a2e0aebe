/*
 * Finds the heads a line lies under by scanning upwards. enclosingBlocks asks enclosingWork for
 * the sub-work, then for the work above it, and goes on from there to sections of strictly falling
 * level; both only read the store.
 */
#include "documents/editor/BlockHeads.h"

#include "documents/editor/LineStore.h"
#include "documents/editor/LineTypes.h"

namespace body {

int enclosingWork(const LineStore& store, int n, QChar type)
{
    const LigneDocument& l = store.line(n);
    for (int h = n - 1; h >= 1; --h) {
        const LigneDocument& t = store.line(h);
        // The nearest head of this type decides: when the line is not part of it, the search does
        // not go on to an earlier one.
        if (t.Type == type)
            return l.Type != type && l.NivOuv >= t.NivOuv ? h : 0;
        if (t.Type == kSection || t.NivOuv == 0)
            return 0;
    }
    return 0;
}

std::vector<int> enclosingBlocks(const LineStore& store, int n)
{
    std::vector<int> blocs;
    int from = n;
    const LigneDocument& l = store.line(n);
    if (isComponent(l.Type, l.NivOuv) || l.Type == kWorkText) {
        if (l.NivOuv >= 2 && l.Type != kSubWork)
            if (const int o = enclosingWork(store, n, kSubWork))
                blocs.push_back(from = o);
        if (const int o = enclosingWork(store, from, kWork))
            blocs.push_back(from = o);
    }
    // 256 lets a line that is not a section accept the nearest section above. Going up past levels
    // 3, 3, 1 keeps the first 3 and the 1.
    int niveau = l.Type == kSection ? l.NivTr : 256;
    for (int h = from - 1; h >= 1 && niveau > 1; --h) {
        const LigneDocument& t = store.line(h);
        if (t.Type == kSection && t.NivTr < niveau) {
            blocs.push_back(h);
            niveau = t.NivTr;
        }
    }
    return blocs;
}

} // namespace body
