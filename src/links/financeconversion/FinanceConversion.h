#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

// The one-off transfer of the finance data a company kept itself (banks of
// remittance, due dates, payments and their links) into the finance
// dossier of which it is the master. Each table is copied in one
// transaction on both sides; due dates and payments get new numbers there
// and the links follow them.
namespace financeconversion {

enum Ligne { Journaux = 0, Echeances = 1, Reglements = 2, Liens = 3 };

struct TableConversion {
    QString titre;
    QString tableSociete;
    QString tableFinance;
};

// The four rows of the transfer, in their order.
const std::array<TableConversion, 4>& InitTabConv();

struct Compteurs {
    int copies = 0;
    int existants = 0;     // found in the dossier already
    int doubles = 0;       // refused by the dossier as duplicate keys
    int sansPiece = 0;     // due dates of invoices that do not exist
    int sansEcheance = 0;  // links of due dates not transferred
    int sansReglement = 0; // links of payments not transferred
    int nonTransferes() const { return existants + doubles + sansPiece + sansEcheance + sansReglement; }
};

struct Resultat {
    std::array<Compteurs, 4> lignes;
    bool interrompu = false;
};

// Told of each record handled; false stops the run. What it throws stops
// the run as a failure of the table being copied.
using Avancement = std::function<bool(int ligne, int fait)>;

// How many records the ticked rows hold.
int CompteElements(dao::Database& societe, const std::array<bool, 4>& choix);

// The dossier's database at `nomDb`; none, after saying why, when it cannot
// be opened.
std::unique_ptr<dao::Database> OuvreDossierConversion(const QString& nomDb);

Resultat Convertit(dao::Database& societe, dao::Database& dossier, const std::array<bool, 4>& choix,
                   const Avancement& avancement = {});

// The coded text of the end of the run: "i#La conversion est terminée." with
// what was not transferred, or the interruption.
QString RapportConversion(const Resultat& resultat);

} // namespace financeconversion
