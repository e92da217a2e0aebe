/*
 * Holds the one hook table, created empty on first use.
 */
#include "documents/footerwindow/FooterHooks.h"

namespace footer {

FooterHooks& hooks()
{
    static FooterHooks h;
    return h;
}

} // namespace footer
