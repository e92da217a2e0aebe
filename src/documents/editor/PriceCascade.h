#pragma once

#include "documents/engine/LigneDocument.h"

#include <QString>

#include <functional>
#include <optional>

namespace body {

// The line number that stands for the out-of-section record when a cell is
// changed from outside; kRootBlock (the whole document) has the same value
// elsewhere, so the two are never compared with each other.
inline constexpr int kOutOfSectionLine = -1000;

// The rates a component takes from its work when works apply their own
// rates to the total cost of their components.
struct WorkRates {
    double FgF = 0;
    double FgMO = 0;
    double FgMat = 0;
    double Ben = 0;
};

// Everything a change of one cell reads besides the line itself.
struct CascadeSettings {
    int decQte = 2;
    int decPU = 2;
    int decPTot = 2;
    QString unitPriceFormat = QStringLiteral("#,0.00;;#");
    double tauxEuro = 6.55957;
    bool dossierEuro = false;    // prices are computed in euros
    bool calculEuro = false;     // euro calculation mode: the euro price leads
    bool recalculPrixVente = true;
    double quantiteDefaut = 1;
    double actualisation = 1;    // 1 + Actua ÷ 100
    bool facture = false;
    bool avancementComposantes = false;
    double fgDefaut = 0;         // company FgF
    double benDefaut = 0;        // company Ben
    QString listeTvaElement;
    // The company's default VAT code, read only when a free line needs it.
    std::function<quint8()> tauxTvaDefaut;
    std::optional<WorkRates> ouvrage; // set for a component of a work in mode "D"
    // The supply account of a VAT code, for a free line that gains figures.
    std::function<QString(quint8)> compteFourniture;
    // The sales account of a VAT code for a library element (an empty code:
    // a line without reference).
    std::function<QString(const QString& codeElem, quint8)> compteVente;
    // The same line on the previous invoice of a progress series.
    std::function<std::optional<LigneDocument>(qint32 numBuf)> lignePrecedente;
};

// What a change typed on a work, sub-work or section asks of its contents.
struct SpreadRequest {
    int colonne = 0;
    double valeur = 0;
};

struct CascadeResult {
    bool accepted = true;
    bool beep = false;
    std::optional<SpreadRequest> spread; // aggregate lines only
};

// Aggregate lines take their prices from their contents.
bool isAggregate(QChar type);

// A line has figures when it has a quantity, a cost, a cost price or a price.
bool lineHasFigures(const LigneDocument& ligne);

// Spreads `valeur`, typed into column `colonne` of `ligne`, over the other
// figures of the line. Questions and refusals go through AfficheMessage; a
// refused value leaves the line as it was.
CascadeResult cascadeCell(LigneDocument& ligne, int colonne, double valeur, const CascadeSettings& s);

// The filter of the purchase prices of one article.
QString purchasePriceFilter(const QString& reference);

} // namespace body
