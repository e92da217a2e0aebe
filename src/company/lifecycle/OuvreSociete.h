#pragma once

#include <QString>

// Opens the company whose folder name was set (`setCurrentFolderName`):
// its databases, settings and links. Returns the open status: 0 opened,
// 1 not opened (nothing left open, folder name cleared), 2 the user chose
// to reorganise after an error (folder name kept).
int OuvreSociete(bool financier = true, bool compta = true);

// Loads the company settings and lists and initialises the links.
void InitialiseLiens(bool financier = true, bool compta = true);

// Closes the links and databases; keeps the folder name and "DerSoc".
void FermeSociete();

namespace company {

// The workstation's "DerSoc" (section "Poste : " and its number).
QString readLastCompany();
void writeLastCompany(const QString& valeur);

// No company: folder name, company ini, journal folder and task-file
// company cleared.
void forgetCurrentFolder();

// Whether a file of the company was found damaged (the mark left in its
// `Ste.ini`, which keeps the company from opening for work), and the
// clearing of that mark by a reorganisation that mended the files.
bool isMarkedDamaged(const QString& dossier);
void clearDamageMark(const QString& dossier);

// The company closed and opened again around work on its files (a
// backup), this workstation's task-file entries kept in between: no
// exclusive work of another workstation can start on the company meanwhile,
// so the opening again is never refused. A failed opening closes the
// company as `OuvreSociete` does.
void closeKeepingHold();
int reopenHeld();

} // namespace company
