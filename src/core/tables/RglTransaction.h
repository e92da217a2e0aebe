#pragma once

#include "platform/dao/Transaction.h"

// The transaction of the payment-term records, serialised between
// workstations by the transaction byte of the task file. False when the
// byte could not be had (the user interrupted the wait): no transaction.
bool DebuteTransactionRgl();
int EnregistreModifRgl(bool silencieux = false);
int AnnuleTransactionRgl();

namespace tables {

// The payment-term transaction held for a scope: rolled back, and its byte
// given back, unless committed.
class PaymentTermTransaction : public dao::TransactionGuard {
public:
    PaymentTermTransaction();
    // False when the byte could not be had: nothing was begun.
    bool started() const { return started_; }
    // EnregistreModifRgl's result; the transaction is over either way.
    int commit(bool silencieux = false);

private:
    bool started_ = false;
};

} // namespace tables
