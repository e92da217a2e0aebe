#pragma once

namespace body {

class LineStore;

// Walks the document from the end: each subtotal is zeroed, takes its
// section's not included flag, and the lines up to the previous subtotal
// or section heading get its code and add their amounts (each product
// rounded to `decPTot`, time to 2). Lines in no group lose their code.
void RecalculeSousTotaux(LineStore& store, int decPTot);

} // namespace body
