#pragma once

namespace journals {

// The company's currency: francs for one euro, amounts kept in euros, and
// the decimals of totals.
struct MonnaieSociete {
    double taux = 1;
    bool euro = false;
    int decimales = 2;
};
MonnaieSociete monnaieCourante();

struct FactureVente {
    double TotalHTNet = 0;
    double TotalTVA = 0;
    double TotalTTC = 0;
    double Acompte = 0;
    double RG = 0;          // retention-guarantee percentage
    bool Avoir = false;
    bool CalculEuro = false;
};

struct FactureAchat {
    double TotalHT = 0;
    double TotalTVA = 0;
    double TotalTTC = 0;
    double TotalNet = 0;
    bool Avoir = false;
    bool CalculEuro = false;
};

// The amount a journal layout asks by its code: in the company's currency,
// in euros or in francs; 0 for an unknown code.
double MontantVente(const FactureVente& facture, int code, const MonnaieSociete& monnaie);
double MontantAchat(const FactureAchat& facture, int code, const MonnaieSociete& monnaie);

} // namespace journals
