#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>

namespace works {
class Progress;
}

// Changes the composition of library works in one batch: a component added
// to works, replaced by another, or removed. Each changed work is written in
// one transaction with its place in the recalculation queue.
namespace componentupdate {

enum Mode { Ajout = 0, Remplacement = 1, Suppression = 9 };

struct Demande {
    int mode = Ajout;
    QString composante;   // added, replaced or removed
    QString remplacement; // replace mode
    double quantite = 0;  // add mode
};

// The works to process: the given code alone, else the ticked codes in list
// order (up to a blank, a repeat or a code that is not a work), else every
// work in code order. An unknown given code gives none.
QStringList ouvragesATraiter(dao::Database& base, const QString& code, const QStringList& coches);

// Works nest one level only: a work never takes itself, a work held by
// another takes no work, and no work takes a work that holds works.
bool imbricationRefusee(dao::Database& base, const QString& ouvrage, const QString& composant);

// One work; true when it changed (it is then queued).
bool metAJourOuvrage(dao::Database& base, const QString& ouvrage, const Demande& demande);

struct Resultat {
    int modifies = 0;
    int total = 0;
};

// Every work of the list, with the progress window (stopping ends the run
// after the current work), then the queued works priced again.
Resultat execute(dao::Database& base, const Demande& demande, const QStringList& ouvrages, int total,
                 works::Progress& progress, const QString& titre);

// The first failed check on Valider: its message and the field to go back
// to; an empty message when the request may run. Blanks count as empty.
struct Refus {
    QString message;
    int champ = -1;
};
Refus controle(int mode, const QString& composante, const QString& remplacement);

// The question asked before the run: one work, the ticked works or all.
QString texteConfirmation(int mode, const QString& ouvrage, bool selection, const QString& composante);

// "i#3 / 12 ouvrages modifiés." or "... ouvrage modifié."
QString messageFinal(const Resultat& resultat);

// Ticked works as the text beside the selection field: "A, B, C", then " ..."
// when more are ticked.
QString texteSelection(const QStringList& codes);

} // namespace componentupdate
