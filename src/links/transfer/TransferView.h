#pragma once

#include <QDate>
#include <QString>

namespace transfer {

// Where the records of a transfer are shown as they are written.
class TransferView {
public:
    virtual ~TransferView() = default;
    virtual void TransAff(const QString& journal, const QString& piece, const QDate& date, const QString& account,
                          const QString& label, double amount, bool isDebit, bool isEuro) = 0;
};

} // namespace transfer
