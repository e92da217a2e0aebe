/*
 * Collects the lines to redraw while brackets are open and hands them over once, when the
 * outermost closes.
 */
#include "documents/editor/DeferredRedraw.h"

namespace body {

void DeferredRedraw::markLines(int premiere, int derniere)
{
    if (all_)
        return;
    for (int n = premiere; n <= derniere; ++n)
        lines_.insert(n);
}

void DeferredRedraw::close()
{
    if (--depth_ > 0)
        return;
    depth_ = 0;
    // The state is emptied before flush runs, so marks made during it are not lost.
    const bool all = all_;
    std::set<int> lignes;
    lignes.swap(lines_);
    all_ = false;
    if (flush && (all || !lignes.empty()))
        flush(lignes, all);
}

} // namespace body
