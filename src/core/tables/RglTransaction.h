#pragma once

// The transaction of the payment-term records, serialised between
// workstations by the transaction byte of the task file. False when the
// byte could not be had (the user interrupted the wait): no transaction.
bool DebuteTransactionRgl();
int EnregistreModifRgl(bool silencieux = false);
int AnnuleTransactionRgl();
