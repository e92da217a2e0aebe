#pragma once

#include "schema/Database.h"

namespace schema {

// A dossier database of the payroll program, as far as this program reads
// and writes it: the hours journal, the employees and the rubric catalogue.
// The current payroll versions keep their rubrics in `RubJournal`; the older
// ones in `Rubrique`, whose rubrics carry a type and extensions.
DatabaseDecl payrollDossierDatabase(bool olderCatalogue = false);

} // namespace schema
