#include "shell/mainwindow/MainWindowHooks.h"

namespace {

MainWindowHooks least()
{
    MainWindowHooks h;
    h.demandeMailing = [] { return true; };
    h.proposeSauvegarde = [] {};
    h.accesAutorise = [](int) { return true; };
    h.codeDistributeur = [] { return QString(); };
    h.nomPartenaire = [] { return QString(); };
    h.faxDisponible = [] { return false; };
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
