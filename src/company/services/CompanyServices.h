#pragma once

#include <QString>

#include <functional>

// What the company opening, list and settings call in subsystems that come
// later (rights, utilities, currency, calendar, distributor, links, fax).
// Each starts with the least its interface asks and is replaced by the
// subsystem when it arrives; tests replace them to play a user's answers.
struct CompanyServices {
    // Rights (work registration and login), filled by the rights subsystem
    // at start. Until then the work is registered in the task file and
    // always granted. `cles`: the tab-separated conflict keys.
    std::function<bool(int travail, const QString& cles)> ajouteTravail;
    std::function<void(int travail)> termineTravail;
    std::function<bool(int travail, const QString& cles)> verifieDroitAcces;
    std::function<bool()> getPassWord;
    // Whether the user holds a right; all are held until rights arrive.
    std::function<bool(int droit)> droitAccorde;

    // Utilities: the reorganisation of the open company.
    std::function<void(bool forceTest)> reorganisation;
    // The standard print-layout upgrade of the open company.
    std::function<void()> updateStandardLayouts;

    // Currency: the euro check after an opening.
    std::function<void()> verifieDossierEuro;

    // Calendar of the company (`Date.mdb`) and its alarms.
    std::function<void()> openCalendar;
    std::function<void()> closeCalendar;
    std::function<void()> afficheAlarmes;

    // Distributor fields in the company database; true when done.
    std::function<bool()> creeChampsCso;

    // Links: accounting and financial programs.
    std::function<void(bool financier, bool compta)> initialiseLiens;
    std::function<void()> closeLinks;
    std::function<bool()> supprimeDossierLie;

    // The fax service, started at each company opening.
    std::function<void()> initialiseFax;

    // The postcode database shared by the address fields, closed with the
    // company.
    std::function<void()> closePostcodes;

    // Closes the splash window when it is shown (the start installs it).
    std::function<void()> fermeEcranAccueil;

    // Company information form for a new company (its name is given there).
    std::function<void(const QString& dossier)> editGeneralDetails;
};

CompanyServices& companyServices();

// The rights calls with their usual conflict key: any exclusive work.
inline bool AjouteTravail(int travail, const QString& cles = QStringLiteral("X "))
{
    return companyServices().ajouteTravail(travail, cles);
}
inline bool VerifieDroitAcces(int travail, const QString& cles = QStringLiteral("X "))
{
    return companyServices().verifieDroitAcces(travail, cles);
}
inline void TravailExclusifEnCours(int travail)
{
    companyServices().termineTravail(travail);
}

// Puts every service back to its least behaviour.
void resetCompanyServices();
