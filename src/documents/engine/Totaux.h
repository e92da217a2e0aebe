#pragma once

#include <QString>

#include <array>

// Amounts by element type: supplies (and free lines), labour, equipment.
using ParType = std::array<double, 3>;
// Amounts by VAT code 0 to 5.
using ParCodeTva = std::array<double, 6>;

// The sums of one block (work, sub-work, section or the whole document).
struct TotauxBloc {
    double Qte = 0;
    ParType Deb{};
    ParType Pr{};
    ParType Pv{};
    // The block's own unit values.
    double PrU = 0;
    double PvU = 0;
    double PvEuroU = 0;
    double PvNetU = 0;
    double PvNetEuroU = 0;
    ParType DebSsTrait{};
    double Variante = 0; // options including VAT
    double VarianteEuro = 0;
    ParCodeTva HT{};
    ParCodeTva HTEuro{};
    ParType Temps{};
};

struct FooterLine {
    bool ChoixPC = false; // a percentage of the base rather than an amount
    double Montant = 0;
    double MontantEuro = 0;
    double PourCent = 0;
    QString Libelle;
};

struct TotauxDocument {
    // Previous progress invoice, deducted from this one.
    double HTPrec = 0;
    double HTPrecEuro = 0;
    ParCodeTva HTPrecCode{};
    ParCodeTva HTPrecCodeEuro{};

    ParType Deb{};
    ParType Pr{};
    ParType Pv{};
    double TotalDeb = 0;
    double TotalPR = 0;
    double TotalPv = 0;
    double TotalPvEuro = 0;
    // Net before footer lines and before the previous invoice is deducted.
    double TotalHT = 0;
    double TotalHTEuro = 0;
    ParCodeTva HT{};
    ParCodeTva HTEuro{};
    // Net before footer lines, the previous invoice deducted: the footer's base.
    double NetBase = 0;
    double NetBaseEuro = 0;
    ParCodeTva HTBase{};
    ParCodeTva HTBaseEuro{};
    ParCodeTva HTNet{};
    ParCodeTva HTNetEuro{};
    ParCodeTva TVA{};
    ParCodeTva TVAEuro{};

    ParType DebSsTrait{};
    double Variante = 0;
    double VarianteEuro = 0;
    ParType Temps{};
    double TempsTotal = 0;

    double Actua = 0;
    double TotalHTNet = 0;
    double TotalHTNetEuro = 0;
    double TotalTVA = 0; // retained
    double TotalTVAEuro = 0;
    double TvaReelle = 0; // computed
    double TvaReelleEuro = 0;
    double TotalTTC = 0;
    double TotalTTCEuro = 0;

    int NbPostes = 0;
    std::array<FooterLine, 5> Postes{};
};
