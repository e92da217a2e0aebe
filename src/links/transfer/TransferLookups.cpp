/*
 * Answers the account questions of a run from memory. The customer and supplier tables are each
 * read whole on the first question and then served from a hash, while the VAT accounts come from
 * tables held as members. Suppliers have a second chance through a query when the hash misses, and
 * accepted accounts are remembered so that the accounting program is not asked twice.
 */
#include "links/transfer/TransferLookups.h"

#include "company/services/AccountingLink.h"
#include "core/format/SqlText.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"

namespace accountingtransfer {

TransferLookups::TransferLookups() : vat_(chargeTva()) {}

QString TransferLookups::salesAccount(int vatCode, QChar type) const
{
    // The cast keeps the low eight bits, so VAT codes have to lie within 0 to 255.
    return typeAccounts_.account(static_cast<quint8>(vatCode), QString(type), false);
}

QString TransferLookups::purchaseAccount(int vatCode) const
{
    return typeAccounts_.account(static_cast<quint8>(vatCode), QStringLiteral("F"), true);
}

QString TransferLookups::customerAccount(const QString& customer)
{
    if (!customers_) {
        customers_.emplace();
        dao::ReadRows(*companyDatabase(), QStringLiteral("SELECT Code, Compte FROM Client"),
                      [&](const dao::RowReader& row) { customers_->insert(row.Text(0), row.Text(1)); });
    }
    // An unknown customer gives an empty account; unlike supplier(), no query follows.
    return customers_->value(customer);
}

TransferLookups::Supplier TransferLookups::supplier(const QString& code)
{
    if (!suppliers_) {
        suppliers_.emplace();
        dao::ReadRows(*companyDatabase(), QStringLiteral("SELECT Code, Compte, Nom FROM Fournisseur"),
                      [&](const dao::RowReader& row) { suppliers_->insert(row.Text(0), {row.Text(1), row.Text(2)}); });
    }
    const auto it = suppliers_->constFind(code);
    if (it != suppliers_->constEnd())
        return *it;
    // A code written otherwise than its record (case, blanks) is found the
    // way the database compares texts, once.
    Supplier found;
    bool first = true;
    dao::ReadRows(*companyDatabase(),
                  QStringLiteral("SELECT Compte, Nom FROM Fournisseur WHERE Code = ") + sqlText(code),
                  [&](const dao::RowReader& row) {
                      if (first)
                          found = {row.Text(0), row.Text(1)};
                      first = false;
                  });
    // A miss is stored as well, with its empty result, so each spelling of a code costs one query
    // at most.
    suppliers_->insert(code, found);
    return found;
}

void TransferLookups::checkAccount(const QString& account, const QString& label)
{
    if (accepted_.contains(account))
        return;
    // A refused account is not remembered, so the next record using it asks again.
    if (ControleCompteCompta(nullptr, account, label))
        accepted_.insert(account);
}

} // namespace accountingtransfer
