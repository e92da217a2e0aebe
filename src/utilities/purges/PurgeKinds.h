#pragma once

#include <QString>

#include <array>

namespace utilities {

// The six kinds of the purge, in the order they run.
enum class GenrePurge { Devis, Factures, CommandesFournisseur, FacturesFournisseur, Suivis, MouvementsStock };

inline constexpr int kGenresPurge = 6;

struct DescriptionPurge {
    QString table;
    QString champDate;
    QString typeListe;   // the list of the code field; none for stock movements
    QString statut;      // "Purge des devis en cours ..."
};

const DescriptionPurge& descriptionPurge(GenrePurge genre);

} // namespace utilities
