#pragma once

#include <QString>
#include <QStringList>

// The program's command line as one text, switches found whatever their
// case, the values they carry kept as typed.
namespace shell {

QString ligneCommande();

// True when the upper-cased line holds the text anywhere.
bool ligneContient(const QString& ligne, const QString& texte);

// The value after a switch ("/CH:"), trimmed, up to the next switch (a
// blank followed by "/"); a path's own "/" stays. Null when absent.
QString valeurSwitch(const QString& ligne, const QString& nom);

// The value after "/CEIM:", as typed, to the end of the line.
QString valeurFinDeLigne(const QString& ligne, const QString& nom);

} // namespace shell

// Set by `Main`: "/DEBUG" anywhere on the line.
bool DrapeauDeveloppeur();
void DefinitDrapeauDeveloppeur(bool actif);
// The accounting link flag, set to true before anything else runs.
bool DrapeauLienCompta();
void DefinitDrapeauLienCompta(bool actif);
