/*
 * Supplies the transfer's fixed account roots with their labels, builds account numbers from a
 * root and another account's ending, and reads the VAT table. Nothing is cached: chargeTva queries
 * the company database on each call.
 */
#include "links/transfer/TransferAccounts.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Format.h"

namespace accountingtransfer {

namespace {

// Labels hold accented letters and are decoded as UTF-8; the accounts are plain digits.
std::pair<QString, QString> root(const char* label, const char* account)
{
    return {QString::fromUtf8(label), QString::fromLatin1(account)};
}

} // namespace

std::pair<QString, QString> ComptaCompteEscompte(bool obtained)
{
    return obtained ? root("Escomptes Obtenus", "765") : root("Escomptes Accordés", "665");
}

std::pair<QString, QString> ComptaCompteAutresPf(bool income)
{
    return income ? root("Autres produits financiers", "76") : root("Autres charges financières", "668");
}

std::pair<QString, QString> ComptaCompteEcartChange(bool gain)
{
    return gain ? root("Produits de changes", "766") : root("Pertes de changes", "666");
}

std::pair<QString, QString> ComptaComptePerteProfit(bool profit)
{
    return profit ? root("Produits Div. Gestion courante", "758") : root("Charges Div. Gestion courante", "658");
}

std::pair<QString, QString> ComptaCompteProduitRRR(bool surcharge)
{
    return surcharge ? root("Produits Annexes", "708") : root("R.R.R.", "709");
}

std::pair<QString, QString> ComptaCompteVir()
{
    return root("Virements internes", "58");
}

QString CompteSuffixe(const QString& root, const QString& account, const QString& prefix)
{
    if (account.isEmpty() || prefix.isEmpty())
        return QString();
    // Only the length of the prefix counts; the account is not checked to begin with it. With root
    // "4457", account "411000123" and prefix "411", the rest is "000123", then "123".
    QString rest = account.mid(prefix.size());
    while (rest.startsWith(QLatin1Char('0')))
        rest.remove(0, 1);
    // Zeros fill the middle up to 9 characters: here 9 - 4 - 3 = 2, giving "445700123". Without
    // room the end is cut: "4457" and "1234567" give "445712345".
    const qsizetype room = 9 - root.size() - rest.size();
    const QString result = room > 0 ? root + QString(room, QLatin1Char('0')) + rest : root + rest;
    return result.left(9);
}

VatTable chargeTva()
{
    VatTable table;
    auto rs = companyDatabase()->OpenRecordset(
        QStringLiteral("SELECT Code, Taux, CompteTvaCol, CompteTvaDed, CompteTvaEncCol, CompteTvaEncDed FROM Tva"),
        dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const int code = rs->Fields(0).Value().toInt();
        // Keeps the index inside the six-entry table. A code without a row keeps rate 0 and empty
        // accounts, and if a code occurs twice the last row read wins.
        if (code < 0 || code > 5)
            continue;
        VatRow& row = table[code];
        row.rate = rs->Fields(1).Value().toDouble();
        row.collected = rs->Fields(2).Value().toString();
        row.deductible = rs->Fields(3).Value().toString();
        row.collectedOnReceipt = rs->Fields(4).Value().toString();
        row.deductibleOnReceipt = rs->Fields(5).Value().toString();
    }
    return table;
}

QString rateText(double rate)
{
    return runtime::Format(rate, QStringLiteral("#,0.00;;"));
}

} // namespace accountingtransfer
