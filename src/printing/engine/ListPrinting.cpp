/*
 * Keeps one flag for the whole program, off until setListPrinting first turns it on.
 */
#include "printing/engine/ListPrinting.h"

namespace printing {

namespace {

bool& listFlag()
{
    static bool on = false;
    return on;
}

} // namespace

void setListPrinting(bool on) { listFlag() = on; }
bool listPrinting() { return listFlag(); }

} // namespace printing
