/*
 * Keeps one process-wide table of callbacks, built on first use with defaults that mostly do
 * nothing or answer true. Other code can replace entries through the returned reference, and a
 * reset overwrites the whole table with the defaults.
 */
#include "shell/services/ShellServices.h"

#include "core/taskfile/Taches.h"

namespace {

ShellServices leastServices()
{
    ShellServices s;
    // With no users managed no work conflicts, but the task file still
    // tells other workstations what this one holds.
    s.ajouteTravail = [](int travail) {
        InscritTache(QString::number(travail));
        return true;
    };
    s.termineTravail = [](int travail) { RetireTache(QString::number(travail)); };
    // Goes through the live table and not the local s, so an ajouteTravail installed later also
    // answers the access check.
    s.verifieDroitAcces = [](int travail) { return shellServices().ajouteTravail(travail); };
    s.getPassWord = [] { return true; };
    s.appliqueDroitsUtilisateur = [] {};
    s.reorganisation = [](bool) {};
    s.majEditionsStandard = [] {};
    s.verifieDossierEuro = [] {};
    s.ouvreCalendrier = [] {};
    s.fermeCalendrier = [] {};
    s.afficheAlarmes = [] {};
    s.creeChampsCso = [] { return true; };
    s.initialiseLiens = [](bool, bool) {};
    s.fermeLiens = [] {};
    s.supprimeDossierLie = [] { return true; };
    s.listeCodesTva = [] {};
    s.initialiseFax = [] {};
    s.fermeEcranAccueil = [] {};
    s.renseignementsGeneraux = [](const QString&) {};
    return s;
}

} // namespace

ShellServices& shellServices()
{
    static ShellServices s = leastServices();
    return s;
}

void resetShellServices()
{
    // Assigns into the same static object, so references taken earlier stay valid.
    shellServices() = leastServices();
}
