#pragma once

// The edit fields of the footer window.
enum class FooterField {
    // Analysis.
    Deb,
    FraisGeneraux,
    PrixRevient,
    Benefice,
    PrixVente,
    MargeBrute,
    MargeNette,
    SousTraitance,
    NonCompris,
    // Time (estimates).
    TempsHeures,
    TempsJours,
    Effectif,
    Duree,
    // Progress chain (invoices).
    HTPrec,
    AvtMoyen,
    HTAvt,
    HTDevis,
    // Totals.
    TotalHT,
    MontantActua,
    PourcentActua,
    Postes,
    TotalHTNet,
    TotalTVA,
    TvaReelle,
    TotalTTC,
    Acompte,
    NetAPayer,
    // Settlement.
    RG,
    MontantRG,
    DateRG,
    NetApresRG,
    ModReg,
};
