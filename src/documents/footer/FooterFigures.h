#pragma once

#include "documents/engine/Totaux.h"
#include "documents/footer/FooterHeader.h"
#include "documents/footer/Montant.h"

#include <vector>

// What the footer adds to the body's totals before computing.
struct FooterInputs {
    std::vector<FooterLine> postes; // at most 5, amounts in both currencies
    double acompte = 0;             // deposit, in the document's currency
    // Keep the total including VAT (typed, or a VAT retained that differs
    // from the VAT computed) at `ttcGarde`, in the document's currency.
    bool gardeTTC = false;
    double ttcGarde = 0;
    double effectif = 0;
    double rg = 0; // retention guarantee, percentage
};

// Every figure the footer shows, amounts in both currencies.
struct FooterFigures {
    TotauxDocument totaux; // after the footer lines and VAT

    // Totals.
    Montant avantActua;  // selling amount before price update, the whole chain
    Montant precedent;   // net of the previous invoices of a progress chain
    Montant totalHT;     // net before footer lines, the previous invoices deducted
    Montant actualisation;
    double pourcentActua = 0;
    Montant postes;
    Montant totalHTNet;
    Montant totalTVA;   // retained
    Montant tvaReelle;  // computed
    Montant totalTTC;
    Montant acompte;
    Montant netAPayer;
    Montant variante;
    Montant retenue;    // retention on the total including VAT
    Montant netApresRG; // net to pay after retention

    // Analysis, amounts in the company's currency brought to both.
    Montant deb;
    double fraisGeneraux = 0;
    Montant prixRevient;
    double benefice = 0;
    Montant prixVente;
    double margeBrute = 0;
    double margeNette = 0;
    double sousTraitance = 0;

    // Time (estimates).
    double tempsHeures = 0;
    double tempsJours = 0;
    double effectif = 0;
    double duree = 0;

    // Progress chain (invoices).
    Montant htDevis;
    double avancementMoyen = 0;

    bool hasFooterAmount() const { return postes.franc != 0 || postes.euro != 0; }
};

// The footer's figures from the body's line totals, with the engine's
// footer-line and VAT computation. `heuresParJour` gives days from hours.
FooterFigures computeFooterFigures(const TotauxDocument& lineTotals, const FooterHeader& header,
                                   const FooterInputs& inputs, double heuresParJour);

// Duration in days of a crew (0 without crew), and the crew a duration
// needs, rounded up.
double dureeChantier(double jours, double effectif);
double effectifPourDuree(double jours, double duree);
