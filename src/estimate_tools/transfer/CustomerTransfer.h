#pragma once

#include "estimate_tools/transfer/TransferSides.h"

#include <QString>

// The customer of a transferred estimate on the receiving side: the same
// customer when found by code, name and postcode, else one matched by name
// and postcode, else a copy, or the user's choice.
namespace transfer {

struct ClientDevis {
    QString devis; // the estimate's code on the receiving side
    QString code;  // its `CodeClient`
    QString nom;
    QString cp;
};

// Links the estimate of the receiving side to its customer there; gives the
// customer's code, empty when the estimate is left without one.
QString transferCustomer(const Cotes& cotes, const ClientDevis& client, Dialogue& dialogue, QChar mode);

// Adds the giving side's customer to the receiving side under `code`,
// amounts converted between currencies and its balance cleared.
void copieClient(const Cotes& cotes, const QString& codeDonneur, const QString& code);

} // namespace transfer
