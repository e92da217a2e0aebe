#pragma once

#include <QString>
#include <QStringList>

// The shared task file "TacheRes.Dat" of the data directory: who runs (one
// lock byte per workstation letter) and who works on what (30-character
// entries). Every entry change happens under the file lock, byte 1.

// Opens the file of the current mode; a new file gets its zero head.
bool OuvreFichierTaches();
// Removes this workstation's entries, frees its letter and closes the file.
void FermeFichierTaches();

// Takes the file lock, waiting while another workstation holds it. False
// when the lock could not be had (the user was told): no work may be done.
bool AttendFichierTaches();
void DeverrouilleFichierTaches();

// Registers the entry unless an existing one matches a pattern of the
// tab-separated list; returns the matching entry, or the empty text when
// registered. When the file lock fails, `echec` is set and the entry itself
// (letter blank) is returned, so that the work is never done unregistered.
QString InscritTache(const QString& texte, const QString& motifs = QString(), bool* echec = nullptr);
// The entry of another workstation that has the company open, or empty;
// empty too when this workstation has no task file open. A file that could
// not be locked gives a blank-lettered entry (the user was told).
QString AutrePosteDossierOuvert();
// Removes this workstation's entry with that work text.
bool RetireTache(const QString& texte);
// The same for several entries under one lock of the file.
bool RetireTaches(const QStringList& textes);
// Blanks every entry of this workstation.
bool EffaceTachesPoste();

void DecoupeEntreeTache(const QString& entree, QString& code, QString& travail, QString& lettre,
                        QString& utilisateur);
void DefinitDossierTaches(const QString& code);
void DonneFichierTaches(qint64& debut, int& handle);

// Takes a workstation letter for the run; false when every slot is held or
// the lock failed.
bool InscritUtilisateur(int nombrePostes);
void DesinscritUtilisateur();

// Working on another installation's directory (copy of data).
void setOtherFolderMode(bool actif, const QString& repertoire = QString());
