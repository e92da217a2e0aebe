/*
 * Holds the server flag and the help opener for the whole program; a help topic asked for with no
 * opener installed is ignored.
 */
#include "core/messages/ModalSeam.h"

namespace modal {

namespace {
bool g_serverMode = false;
std::function<void(int)>& helpOpener()
{
    static std::function<void(int)> f;
    return f;
}
} // namespace

void setServerMode(bool on) { g_serverMode = on; }
bool serverMode() { return g_serverMode; }

void setHelpOpener(std::function<void(int)> opener) { helpOpener() = std::move(opener); }

void openHelp(int topic)
{
    if (helpOpener())
        helpOpener()(topic);
}

} // namespace modal
