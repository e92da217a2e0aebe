/*
 * Ties closing and reopening the company, and starting and ending a progress display, to the life
 * of scope objects that call through one shared table of replaceable functions.
 */
#include "utilities/backup/BackupHooks.h"

#include "company/lifecycle/OuvreSociete.h"

namespace backup {

BackupHooks& backupHooks()
{
    // The initialisers are positional, so they must keep the field order of BackupHooks: close,
    // reopen, folder name, then the three for progress, left empty here.
    static BackupHooks hooks{[](bool keepHold) {
                                 if (keepHold)
                                     company::closeKeepingHold();
                                 else
                                     FermeSociete();
                             },
                             [](bool keepHold) {
                                 if (keepHold)
                                     company::reopenHeld();
                                 else
                                     OuvreSociete();
                             },
                             {}, {}, {}, {}};
    return hooks;
}

CompanyClosed::CompanyClosed(bool keepHold) : keepHold_(keepHold)
{
    if (backupHooks().fermeSociete)
        backupHooks().fermeSociete(keepHold_);
}

CompanyClosed::~CompanyClosed()
{
    // The company comes back whatever happened; an error of the opening has
    // been told by the opening itself.
    try {
        // An exception leaving a destructor would end the program, hence the catch around the
        // reopening.
        if (backupHooks().ouvreSociete)
            backupHooks().ouvreSociete(keepHold_);
    } catch (...) {
    }
}

Progression::Progression(int total)
{
    if (backupHooks().debutProgression)
        backupHooks().debutProgression(total);
}

Progression::~Progression()
{
    if (backupHooks().finProgression)
        backupHooks().finProgression();
}

bool Progression::pas(const QString& texte, int fait)
{
    // With no function set the answer is true, so a run without a display is not stopped.
    return !backupHooks().progression || backupHooks().progression(texte, fait);
}

} // namespace backup
