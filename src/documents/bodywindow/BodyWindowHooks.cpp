/*
 * Keeps the one shared set of hooks, made at first use.
 */
#include "documents/bodywindow/BodyWindowHooks.h"

namespace body {

BodyWindowHooks& windowHooks()
{
    static BodyWindowHooks h;
    return h;
}

} // namespace body
