#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <array>
#include <functional>

// The columns of `Client` the customer record shows, in the order it writes
// them.
inline constexpr std::array<const char*, 25> kChampsClient{
    "Code",          "Civilite",   "Nom",          "Interloc",   "Adr",   "SuiteAdr", "CP",
    "Ville",         "Pays",       "Tel",          "Fax",        "Compte", "ModeReg", "CalculEuro",
    "PlafondEnCours", "Domiciliation", "CodeBanque", "GuiChet", "CompteBanque", "CleRib", "CA",
    "Solde",         "Info",       "SuiteInfo",    "note"};

// One customer's row. Amounts are in the customer's currency.
struct FicheClient {
    std::array<QString, 13> textes;  // Code to ModeReg, in the order above
    bool calculEuro = true;
    double plafond = 0;
    std::array<QString, 5> banque;   // Domiciliation to CleRib
    double ca = 0;
    double solde = 0;
    QString info;
    QString suiteInfo;
    QString note;
};

// Reads the current row of `rs`.
FicheClient LitFicheClient(dao::Recordset* rs);

// Fills the row being added or edited, in the column order above; the
// turnover and the balance only when asked (`ecritCA`, `ecritSolde`), so a
// row edited elsewhere keeps amounts this form did not change. `suite`
// writes what follows (the extra fields).
void EcritFicheClient(dao::Recordset* rs, const FicheClient& f, bool ecritCA, bool ecritSolde,
                      const std::function<void(dao::Recordset*)>& suite = {});
