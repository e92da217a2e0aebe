#pragma once

#include "platform/ctl/Forward.h"

#include <QString>

class QWidget;

// Record forms and the list they were opened from.

// The workstation's "Etat Listes": a record form opened from a list
// minimises the list, which comes back when the form closes. Read by the
// main window when the workstation is known.
void setEtatListes(bool actif);
bool etatListes();

// `fiche` is the record form, `liste` its list window. Without `afficher`
// (the list hands the form a record) the list is minimised; with it (the
// form unloads) the form is hidden and the list comes back, enabled.
// Nothing without "Etat Listes" or without a list.
void BasculeFiche(QWidget* fiche, QWidget* liste, bool afficher);

// Enables or disables the previous/next buttons (`PrecSuiv` 0 and 1) of the
// form; a form without them is left alone.
void ActivePrecSuiv(QWidget* feuille, bool etat);

// The letter button shows an empty letter (picture 2015) for an empty text,
// a written one (2016) otherwise.
void AfficheImageLettre(ctl::StdBout* bouton, const QString& texte);
