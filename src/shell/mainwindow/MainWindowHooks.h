#pragma once

#include <QString>

#include <functional>

class QWidget;

// What the main window asks of subsystems that come later (fax, backups,
// tips, distributor, rights). Each starts with the least its interface asks
// and is replaced by its subsystem; tests replace them to play answers.
struct MainWindowHooks {
    // False when a fax mailing of this workstation runs and the user chose
    // not to interrupt it.
    std::function<bool()> demandeMailing;
    // Offers the backup planned for the day.
    std::function<void()> proposeSauvegarde;
    // The installation's partner distributor ("CSO") and partner name.
    std::function<QString()> distributorCode;
    std::function<QString()> partnerName;
    // The company holds distributor news ("Informations &CSO" shows).
    std::function<bool()> csoNewsAvailable;
    // The fax function is installed.
    std::function<bool()> faxAvailable;
    // Closes the links and the shared data of the end of the run.
    std::function<void()> closeLinks;
};

MainWindowHooks& mainWindowHooks();
void resetMainWindowHooks();
