#pragma once

struct HeaderEntry;

namespace dao {
class Recordset;
}

// Writes the customer, addressee, job-site, description and information
// columns of the header the recordset is editing.
void writeHeaderTexts(dao::Recordset& rs, const HeaderEntry& entry);
