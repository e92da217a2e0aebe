#pragma once

#include <QString>
#include <QStringList>

// The workstations (identity, or letter) that have the company open
// according to the task file; empty when no other workstation has.
QStringList stationsHoldingFolder(const QString& dossier);
QString stationHoldingFolder(const QString& dossier);

// "Le dossier ... est ouvert sur le poste ..." (or "sur les postes ...",
// or "par un autre poste" when none is named), ending with `action`.
void refuseFolderInUse(const QString& dossier, const QString& action, const QStringList& stations);

// Refuses with a message when another workstation has the company open, or
// when its database cannot be taken for this workstation alone. `action`
// ends the message: "supprimer", "renommer". Without `verifieBase` only
// the task file is asked (this workstation has the company open itself).
bool folderIsFree(const QString& dossier, const QString& action, bool verifieBase = true);

// Deletes a company after the rights check and the user's two
// confirmations; reopens the company that was open before when it was
// another one. True when the folder was removed.
bool deleteCompanyFolder(const QString& dossier, const QString& nom);
