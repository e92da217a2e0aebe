#pragma once

#include "documents/engine/Totaux.h"
#include "platform/dao/Forward.h"

#include <QString>

// The VAT rates list of a document, of the shape of the company list:
// "&0 - Aucun", then each non-zero rate of `Taux1` to `Taux5` as
// ";&" + code + " - " + rate + " %", then ";#F".
QString documentVatList(dao::Recordset& header);
// The same list from rates by code (index 0 unused).
QString vatListOfRates(const ParCodeTva& taux);
