/*
 * Reaches the print plugin through a LazyLibrary, the standard one or the one named to
 * usePrintPlugin, and calls its entry function at each printSupport().
 */
#include "platform/print/PrintSupport.h"

#include "platform/loader/LazyLibrary.h"

#include <memory>

namespace platformprint {

namespace {

using platformloader::LazyLibrary;

std::unique_ptr<LazyLibrary>& chosenPlugin()
{
    static std::unique_ptr<LazyLibrary> chosen;
    return chosen;
}

LazyLibrary& plugin()
{
    static LazyLibrary print = LazyLibrary::plugin("print");
    return chosenPlugin() ? *chosenPlugin() : print;
}

} // namespace

void usePrintPlugin(const char* name)
{
    // Dropping the previous LazyLibrary does not unload what it opened: the class never calls
    // dlclose.
    chosenPlugin().reset(name ? new LazyLibrary(LazyLibrary::plugin(name)) : nullptr);
}

PrintSupport* printSupport()
{
    auto* entry = plugin().function<PrintSupport*()>("velmarotPrintSupport");
    return entry ? entry() : nullptr;
}

QString printSupportError() { return plugin().error(); }

} // namespace platformprint
