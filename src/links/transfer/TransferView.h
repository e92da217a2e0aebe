#pragma once

#include <QDate>
#include <QString>

namespace accountingtransfer {

// Where the records of a transfer are shown as they are written.
class TransferView {
public:
    virtual ~TransferView() = default;
    virtual void TransAff(const QString& journal, const QString& piece, const QDate& date, const QString& account,
                          const QString& label, double amount, bool isDebit, bool isEuro) = 0;
    // A line of the run itself: a journal's title, its balance, or an
    // empty line (empty label and no amount).
    virtual void TransAffTexte(const QString& label, double amount, bool isDebit)
    {
        (void)label;
        (void)amount;
        (void)isDebit;
    }
};

} // namespace accountingtransfer
