#pragma once

#include <QString>
#include <QVariant>

namespace lists {

class ListOwner;

// The list of saved export definitions, for the export form to pick one
// through its FromZUVListe; only the list argument "EXPORT" opens it.
// `extra` is accepted for the callers that pass it and changes nothing.
void ChoisitModeleExport(ListOwner* feuille, const QString& typeListe, bool choixUnique = false,
                         const QVariant& extra = QVariant());

} // namespace lists
