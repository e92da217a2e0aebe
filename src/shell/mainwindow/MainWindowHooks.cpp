#include "shell/mainwindow/MainWindowHooks.h"

#include "fax/FaxService.h"

namespace {

MainWindowHooks least()
{
    MainWindowHooks h;
    // Without a fax service started both answer as if there were no fax.
    h.demandeMailing = DemandeMailing;
    h.proposeSauvegarde = [] {};
    h.distributorCode = [] { return QString(); };
    h.csoNewsAvailable = [] { return true; };
    h.partnerName = [] { return QString(); };
    h.faxAvailable = [] { return faxState().available; };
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
