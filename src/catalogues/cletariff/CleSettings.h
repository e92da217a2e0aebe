#pragma once

#include <QString>

// The choices of the tariff import window kept in the company's settings,
// section "Grossistes", under keys built on the group's fixed name.
namespace cletariff {

struct CleWindowSettings {
    QString associe;        // the associated supplier's code
    bool fichier = false;   // the text files, not the CD
    bool choisir = true;    // choose the manufacturers at each run
    bool prixVente = false; // the tariff price is a sale price ("PV")
    bool tarifEuro = true;
};

// The kept choices; `dossierEuro` is the currency when none was kept. An
// empty price setting is written as "PR".
CleWindowSettings litReglagesCle(bool dossierEuro);
// The associated supplier alone, as the window last showed it.
void ecritAssocieCle(const QString& code);
// Written at the start of each run; the price setting is not the window's.
void ecritReglagesCle(const CleWindowSettings& r);

} // namespace cletariff
