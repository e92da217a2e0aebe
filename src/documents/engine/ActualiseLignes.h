#pragma once

#include "documents/engine/LigneDocument.h"
#include "platform/dao/Forward.h"

#include <QString>

#include <optional>
#include <vector>

// What a batch tool asks of the stored lines of a document; unset items
// leave the lines as they are.
struct OptionsActualisation {
    std::optional<double> FgF;  // supplies and free lines, and their share of a work
    std::optional<double> FgMO; // labour
    std::optional<double> FgMat; // equipment
    std::optional<double> Ben;   // every priced line and work
    bool recalculeNet = false;   // net prices even where the gross price stayed
    std::optional<double> ratioTemps;  // supplies and free lines: time × (1 + ratio)
    std::optional<double> ratioQteMO;  // labour: quantity × (1 + ratio)
    std::optional<double> ratioQteMat; // equipment: quantity × (1 + ratio)
    std::optional<quint8> Tva;         // every priced line
    std::optional<QString> fournisseur; // supplies and free lines
};

// The company figures the update reads.
struct ReglesActualisation {
    bool modeDebourse = false; // works priced from their cost with their own rates ("D")
    bool tempsMat = false;     // equipment time counts in a block's time
    int decQte = 2;
    int decPU = 2;
    int decPTot = 2;
    double tauxEuro = 6.55957;
};

// Those of the open company.
ReglesActualisation reglesSociete();

// Applies `options` to the priced lines of document `code` in `tableLignes`,
// recomputes their prices, the works, sections and subtotals holding them,
// and rewrites, in one transaction, only the rows that changed; returns
// their number. `coeffNet` is 1 + the document's actualisation ÷ 100;
// `calculEuro`: the euro net price leads; `dossierEuro`: prices are
// computed in euros. The caller then recomputes the document's totals.
int ActualiseLignesDocument(dao::Database& db, const QString& tableLignes, const QString& code, double coeffNet,
                            const OptionsActualisation& options, bool calculEuro, bool dossierEuro,
                            const ReglesActualisation& regles = reglesSociete());

// The same update on lines already in memory, in stored order: a batch tool
// that changed them first writes each row once.
void actualiseLignesEnMemoire(std::vector<LigneDocument>& lignes, double coeffNet, const OptionsActualisation& options,
                              bool calculEuro, bool dossierEuro, const ReglesActualisation& regles = reglesSociete());

// Rewrites, in one transaction, the stored lines of document `code` that
// differ from `avant` (both in stored order, as many as are stored); their
// number. `toutEcrit`, when given, tells whether the stored lines are now
// those of `lignes`: none missing or gone.
int EcritLignesModifiees(dao::Database& db, const QString& tableLignes, const QString& code,
                         const std::vector<LigneDocument>& lignes, const std::vector<LigneDocument>& avant,
                         bool* toutEcrit = nullptr);
