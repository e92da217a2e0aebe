#pragma once

#include "documents/editor/Propagation.h"
#include "documents/engine/LinePricing.h"

#include <QString>

#include <array>
#include <functional>

namespace body {

class BodyDocument;
class BodySurvey;
class DeferredRedraw;
class LineStore;

// The line number of the whole document.
inline constexpr int kWholeDocument = -1000;

// The sums of a block for one unit of its head, per element type (supply
// and free lines, labour, equipment); prices in the currency of
// calculation.
using TotauxBlocCorps = pricing::BlockSums;

// What a recomputation reads besides the lines.
struct RecalculSettings {
    int decQte = 2;
    int decPU = 2;
    int decPTot = 2;
    double tauxEuro = 6.55957;
    bool dossierEuro = false; // prices are computed in euros
    bool calculEuro = false;  // net prices: the euro one leads
    double actualisation = 1;
    bool modeDebourse = false; // works priced from their cost with their own rates ("D")
    bool facture = false;
    // Invoices: progress is typed on works' components too.
    bool avancementComposantes = false;
    // The sales account of a VAT code for a library element.
    std::function<QString(const QString& codeElem, quint8 tva)> compteVente;
    // Computes the lines that carry a survey, after the document's survey.
    BodySurvey* survey = nullptr;
    QString formuleGenerale;
};

// The most passes a target price gets.
inline constexpr int kTargetPasses = 5;

// Recomputes the block headed by line `tete` of `store` (kWholeDocument:
// every block; 0: the lines before the first section, summed only) after
// spreading `p` over its lines, and returns its totals for one unit of its
// head. The lines that the record or the sums change are recorded in
// `changes`.
TotauxBlocCorps recalculeBloc(LineStore& store, int tete, const Propagation& p, const RecalculSettings& s,
                              DeferredRedraw* changes = nullptr);

// The lines a recompute of the whole document with an empty record may
// change: block heads take their contents' sums, lines with a survey its
// results. Every other line comes out as it went in.
bool changedByWholeSum(const LigneDocument& ligne);

// The settings of the open document.
RecalculSettings recalculSettings(const BodyDocument& doc);
// The sales account of a VAT code for a library element; the supplies
// account of the code for a line with no element.
QString salesAccount(const QString& codeElem, quint8 tva);

// The same on the open document, inside one deferred-redraw bracket.
void RecalculeBloc(BodyDocument& doc, int tete, TotauxBlocCorps* totaux = nullptr, const Propagation& p = {},
                   bool redraw = true);

} // namespace body
