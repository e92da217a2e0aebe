#pragma once

#include <QChar>
#include <QHash>
#include <QString>

#include <vector>

// The explosion of an estimate's lines into consumption rows: each supply,
// labour and equipment line with its quantity multiplied through the
// sections, works and sub-works that hold it, variants left out.
namespace consumption {

// What the explosion reads of one stored line.
struct ForecastLine {
    QChar type = QLatin1Char(' ');
    int nivTr = 1;
    int nivOuv = 0;
    QString idTranche;
    QString codeElem;
    QString libelle;
    double qte = 0;
    double temps = 0;
    double deb = 0;
    QString unite;
    QString fourSsTrait;
    bool variante = false;
};

// One row of the work table.
struct ForecastRow {
    int numTranche = 0;
    QChar type = QLatin1Char(' ');
    QString code;
    QString libelle;
    double qtt = 0;
    double debourse = 0;
    QString unite;
    QString ssTrait;
    double debourseTot = 0;
    bool flagSsTrait = false;
    int nivTr = 0;
    int nivOuv = 0;
    int numOuvrage = 0;
};

// The labels of the numbered sections and works, for the group headings.
struct ForecastLabels {
    QHash<int, QString> tranches;
    QHash<int, QString> ouvrages;
};

struct ExplodeRules {
    double facteurDevise = 1; // the estimate's costs into the company's currency
    int decimalesPU = 2;
    int decimalesQte = 2; // labour and equipment times their quantity
};

// The rows of one estimate's lines, in line order; a row with neither a
// subcontractor nor a supplier of its own leaves `ssTrait` empty.
std::vector<ForecastRow> explodeLines(const std::vector<ForecastLine>& lignes, const ExplodeRules& regles,
                                      ForecastLabels& libelles);

// 1 when the estimate and the company share a currency; else the rate that
// brings the estimate's amounts into the company's.
double currencyFactor(bool devisEuro, bool societeEuro, double tauxEuro);

} // namespace consumption
