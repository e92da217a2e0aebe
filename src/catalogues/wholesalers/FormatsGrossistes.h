#pragma once

#include <QString>

namespace wholesalers {

class ImportGrossiste;

// The import routine of the run's wholesaler, its errors handed to the
// error handler under the form's title and the wholesaler's tag. False when
// the wholesaler has no routine yet or the routine failed.
bool ImporteTarif(ImportGrossiste& run);

// Whether the wholesaler's file can be read yet.
bool routineDisponible(int numero);

// " (ANCONETTI)", " (HAMMEL)", ...
QString tagErreur(int numero);

} // namespace wholesalers
