/*
 * Keeps the single shared set of look functions, built at first use.
 */
#include "core/forms/MainWindowLook.h"

namespace forms {

MainWindowLook& mainWindowLook()
{
    static MainWindowLook look;
    return look;
}

} // namespace forms
