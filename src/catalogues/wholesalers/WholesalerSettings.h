#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// The choices kept for each wholesaler, section "Grossistes": the company's
// (supplier, prefix, folder, currency, options) and the installation's
// (default discount, import of the discount families only).
namespace wholesalers {

struct Grossiste;

struct WholesalerSettings {
    QString fournisseur;
    QString prefixe;
    QString repertoire;
    bool tarifEuro = true;
    bool prixPublic = true;
    bool conversionOem = true;
    double remiseDefaut = 0;
    bool famillesSeules = false;
    // Catelec: "REMISE" or "ARTICLE"; blank until asked.
    QString famillesCatelec;
};

// Missing values take their defaults and are written back where the
// settings say so; a supplier no longer in `Fournisseur` is blanked.
WholesalerSettings LitReglages(const Grossiste& g, dao::Database& base, bool societeEuro);
// What the end of a run keeps: supplier, prefix, folder and currency.
void EcritReglages(const Grossiste& g, const WholesalerSettings& r);
// The public-price option, written at the start of a run.
void EcritPrixPublic(const Grossiste& g, bool prixPublic);
void EcritFamillesCatelec(const QString& mode);

// Whether Revimex references are the manufacturers' (13 characters).
bool referenceFabricantRevimex();

} // namespace wholesalers
