#pragma once

#include <QString>

#include <array>
#include <utility>

namespace accountingtransfer {

// Account roots of the transfer and their labels.
std::pair<QString, QString> ComptaCompteEscompte(bool obtained);
std::pair<QString, QString> ComptaCompteAutresPf(bool income);
std::pair<QString, QString> ComptaCompteEcartChange(bool gain);
std::pair<QString, QString> ComptaComptePerteProfit(bool profit);
std::pair<QString, QString> ComptaCompteProduitRRR(bool surcharge);
std::pair<QString, QString> ComptaCompteVir();

// The root followed by the account without the prefix's length and its
// leading zeros, padded with "0" or cut to 9 characters; empty when the
// account or the prefix is empty.
QString CompteSuffixe(const QString& root, const QString& account, const QString& prefix);

// A VAT code as the transfer reads it from `Tva`.
struct VatRow {
    double rate = 0;
    QString collected;
    QString deductible;
    QString collectedOnReceipt;
    QString deductibleOnReceipt;
};
using VatTable = std::array<VatRow, 6>;

// Codes 0 to 5 of the open company.
VatTable chargeTva();

// "20,00" for the VAT labels.
QString rateText(double rate);

} // namespace accountingtransfer
