#pragma once

#include <QString>

// The company parameters record, loaded from `DefSte` (and a few fields of
// `DefSteCompta`) at each opening and after each change of the settings.
struct CompanyParameters {
    double FgF = 0;               // overheads of supplies
    double FgMO = 0;              // overheads of labour
    double FgMat = 0;             // overheads of equipment
    double Ben = 0;               // profit
    double TauxEuro = 1;          // francs per euro
    double RG = 0;                // retention guarantee
    bool DossierEuro = false;
    double NHJ = 1;               // hours per day
    QString ModeCalcPVOuv;        // work sale-price calculation mode
    bool Indicateur10 = false;
    bool VisuFamArbo = false;
    bool RechOuvDefaut = false;
    QString Reglage13 = QStringLiteral("N");
    QString Reglage14 = QStringLiteral("10");
    bool TempsMat = false;
    QString CompteF;
    QString CompteAchatF;
    QString CompteMO;
    QString CompteMat;
    QString CompteDefaut = QStringLiteral("706000000");
    qint16 Reglage17 = 0;
    QString ListeChoixEtatsDevis;       // "&0 - A;&1 - B;#F"
    QString ListeTraductionEtatsDevis;  // "'0:A;1:B"
    bool EdtMono = false;
    bool StockFacture = false;
    bool TvaEnc = false;
};

const CompanyParameters& companyParameters();

// The works price mode `ModeCalcPVOuv`: true for "D" (Déboursé Total), false
// for "S" (Somme des P.V.), which an empty or unknown letter also means.
// Every reader of the mode goes through here.
bool totalDryCostMode();

// Back to the defaults above (and 2 decimals everywhere): the state of no
// company open, so no company inherits another's values.
void resetCompanyParameters();

// Loads the record, the decimals and formats and the default print output
// from the open company. Errors are ignored: a field that cannot be read
// keeps its default.
void ChargeParametresSociete();

namespace company {

// The company declares VAT on receipts and payments (after the VAT rates
// window saved it into `DefSte`).
void setTvaEnc(bool onReceipts);

// The estimate-state lists from the labels of states 0 to 9, up to the
// first empty one.
void buildStateLists(const QStringList& libelles, QString& choix, QString& traduction);

} // namespace company
