#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// The steps of the structure conversion that bring old tables and values
// up to date, each tolerant of what an old company lacks.
namespace reorg {

// The import models ("ImportModele", "ImportChamp") of the reference
// database replace the company's, unless the reference's table is empty.
void importModels(dao::Database& company, const QString& referencePath);

// The obsolete euro fields of the documents and statistics.
void dropEuroFields(dao::Database& company);

// Euro fields hidden and their values taken over; net amounts to pay.
void convertDocumentValues(dao::Database& company);

} // namespace reorg
