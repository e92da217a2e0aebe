#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// The customer's amounts as its record recomputes them, in the customer's
// currency (`clientEuro`), each invoice rounded to `decimales` and
// converted at `taux` (francs for one euro) when its currency differs.
struct ContexteMontants {
    QString code;
    bool clientEuro = true;
    double taux = 6.55957;
    int decimales = 2;
};

// Invoices including tax, credit notes counted negatively.
double ChiffreAffairesClient(dao::Database& base, const ContexteMontants& c);

// What the payments of the financial link settled; 0 without that link.
// `programme`: the calling program's name, as the link asks for it.
double ReglementsClient(const ContexteMontants& c, const QString& programme);
