#pragma once

#include "platform/dao/Forward.h"

struct HeaderEntry;

// Writes the customer, addressee, job-site, description and information
// columns of the header the recordset is editing.
void writeHeaderTexts(dao::Recordset& rs, const HeaderEntry& entry);
// Reads them from the header the recordset stands on (a missing column
// reads empty).
void readHeaderTexts(dao::Recordset& rs, HeaderEntry& entry);
