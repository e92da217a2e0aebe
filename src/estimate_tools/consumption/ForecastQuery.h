#pragma once

#include <QChar>
#include <QString>

// The grouping query over the work table: one row per article (code, label,
// unit and supplier) with its total quantity, total cost and average unit
// cost, by the analysis and in the order chosen.
namespace consumption {

struct ForecastOptions {
    bool fournitures = true;   // free lines count as supplies
    bool mainOeuvre = false;
    bool materiel = false;
    bool sousTraitance = true; // subcontracted lines included
    QChar analyse = QLatin1Char('G'); // G global, F by supplier, T by section, O by work
    QChar classement = QLatin1Char('C'); // C by code, D by label
    bool unParPage = false;

    bool parFournisseur() const { return analyse == u'F'; }
    bool parTranche() const { return analyse == u'T'; }
    bool parOuvrage() const { return analyse == u'O'; }
};

QString forecastQuery(const ForecastOptions& options, const QString& table);

} // namespace consumption
