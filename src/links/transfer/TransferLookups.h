#pragma once

#include "company/vat/ComptesTva.h"
#include "links/transfer/TransferAccounts.h"

#include <QChar>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace accountingtransfer {

// What a transfer looks up again and again and that does not change while
// it runs: the VAT codes with their accounts, the customers' and suppliers'
// accounts, and the accounts the accounting program already accepted. Read
// once per run, each on first use; one run's reading is never the next
// one's, so what another workstation changed in between is seen.
class TransferLookups {
public:
    TransferLookups();

    const VatTable& vat() const { return vat_; }
    // The sales account of a VAT code for an element type ("F", "M", "A").
    QString salesAccount(int vatCode, QChar type) const;
    // The purchase account of a VAT code.
    QString purchaseAccount(int vatCode) const;

    QString customerAccount(const QString& customer);
    struct Supplier {
        QString account;
        QString name;
    };
    // Empty when the supplier is not on file.
    Supplier supplier(const QString& code);

    // The account checked in the accounting program (and offered for
    // creation there when missing) the first time a record of the run uses
    // it; accepted, it is not asked again during the run.
    void checkAccount(const QString& account, const QString& label);

private:
    VatTable vat_;
    VatTypeAccounts typeAccounts_;
    std::optional<QHash<QString, QString>> customers_;
    std::optional<QHash<QString, Supplier>> suppliers_;
    QSet<QString> accepted_;
};

} // namespace accountingtransfer
