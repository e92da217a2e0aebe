#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>

#include <functional>

// The finance program's module and dossier operations. Each shows its own
// messages and returns false when it fails.
namespace financelink {

// Lets the user locate the program when its class is missing; true when a
// product was chosen.
using RechercheExe = std::function<bool()>;

bool ChargeModuleFinancier(const RechercheExe& invocationRechercheExe = {});
bool OuvreLienFinancier(bool afficher = true);
bool OuvreDossierFinancier(const QString& dossier);
void FermeDossierFinancier();
bool ModifieDossierFinancier(const QString& nouveau);
bool SupprimeDossierFinancier();
bool EstApplicationMaitre();
void DonneRaisonSocialeFinancier(const QString& raisonSociale);
void LibereModuleFinancier();
// The command line holds no password: it travels on the program's input.
bool LanceFinancier();

// The codes of the finance dossiers; none without the program.
QStringList DossiersFinanciers();

// Where the finance program keeps its dossiers, from the shared settings;
// a finance program located by the user is recorded there.
inline const QString kSectionFinancier = QStringLiteral("Financier");
inline const QString kCleRepertoire = QStringLiteral("Repertoire");
void LitRepertoireFinancier();

// At company opening: reads `DefSteFinancier` (adding its row when missing)
// and opens the link when it is on.
void InitialiseLienFinancier(dao::Database& db);

} // namespace financelink
