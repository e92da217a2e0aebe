#pragma once

#include <QString>

#include <functional>

// What the program keeps about the open company: its folder name (empty
// when none is open), its name, the currency suffix of a franc copy, and
// the main window caption built from them.

QString NomDossierCourant();
void DefinitNomDossierCourant(const QString& nomDossier);

QString NomSocieteCourante();
void DefinitNomSocieteCourante(const QString& nom);

QString SuffixeMonnaie();
void DefinitSuffixeMonnaie(const QString& suffixe);

// The outcome of the last opening: 0 opened, 1 not opened, 2 opened for
// reorganisation only, 3 reorganisation ended.
int EtatOuvertureSociete();
void DefinitEtatOuvertureSociete(int etat);

namespace company {

inline constexpr auto kNomSocieteParDefaut = "Dossier à définir";

// Title, " [", trimmed name, "]" and the suffix; the title alone when no
// company is open.
QString legendeSociete();
// Hands the caption to the main window (installed by it).
void setCaptionSink(std::function<void(const QString&)> sink);
void afficheLegende(const QString& legende);
QString derniereLegende();

} // namespace company
