#include "shell/mainwindow/MainWindowHooks.h"

namespace {

MainWindowHooks least()
{
    MainWindowHooks h;
    h.demandeMailing = [] { return true; };
    h.proposeSauvegarde = [] {};
    h.distributorCode = [] { return QString(); };
    h.partnerName = [] { return QString(); };
    h.faxAvailable = [] { return false; };
    h.closeLinks = [] {};
    return h;
}

} // namespace

MainWindowHooks& mainWindowHooks()
{
    static MainWindowHooks hooks = least();
    return hooks;
}

void resetMainWindowHooks()
{
    mainWindowHooks() = least();
}
