#pragma once

#include "library/globalupdate/GlobalUpdate.h"
#include "library/globalupdate/GlobalUpdateWalk.h"
#include "platform/dao/Forward.h"

#include <optional>

// The new rates of works, in percent; a rate left unset keeps each work's own.
struct TauxOuvrages {
    std::optional<double> FgF;
    std::optional<double> FgMO;
    std::optional<double> FgMat;
    std::optional<double> Ben;

    bool aucun() const { return !FgF && !FgMO && !FgMat && !Ben; }
};

// "Mise à jour des coefficients": the title of the progress and the messages.
QString titreCoefficients();

// Gives the works of the scope the rates, then prices them again with the
// works that hold them, and reports how many were written. A scope whose
// first work cannot be found ends at once, silently (`aucun`).
BilanMaj MAJCoefficients(dao::Database& base, const GlobalUpdateScope& portee, const TauxOuvrages& taux);
