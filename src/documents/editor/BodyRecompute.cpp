/*
 * Keeps one recomputation hook for the whole program, read afresh at each call, so installing or
 * emptying it takes effect at once.
 */
#include "documents/editor/BodyRecompute.h"

#include "documents/editor/RecalculeBloc.h"

namespace body {

WholeBodyRecompute& wholeBodyRecompute()
{
    static WholeBodyRecompute hook;
    return hook;
}

void recomputeWholeBody(BodyDocument& doc)
{
    if (const WholeBodyRecompute& hook = wholeBodyRecompute())
        hook(doc);
    else
        RecalculeBloc(doc, kWholeDocument);
}

} // namespace body
