#pragma once

#include "platform/dao/Forward.h"

#include <QString>

namespace body {

class LineStore;

struct VatRenewalResult {
    bool changed = false;   // a line's code changed
    int withoutAccount = 0; // lines whose new code has no sales account
};

// New VAT codes for the lines of a document whose rates changed.
// `listeTvaElement` gives one code per element type (supply, labour,
// equipment; "B" for the library element's own code); with `comptes` the
// articles also take the sales account of their new code. `articles` is
// `ElementArt` on its index `Code`.
VatRenewalResult renewVatCodes(LineStore& store, const QString& listeTvaElement, bool comptes,
                               dao::Recordset* articles);

// Tells how many lines were left without an account, when any were.
void reportLinesWithoutAccount(int lignes);

} // namespace body
