#pragma once

#include "platform/dao/Forward.h"
#include "printing/engine/BlockSpace.h"

#include <QString>
#include <QVariant>

#include <optional>

// The print values of an estimate or an invoice, as the document windows
// answer the print engine's questions. `entetes` and `lignes` are table
// recordsets of the document's header and line tables (primary keys: code;
// code and line number); `euro`: the document is kept in euros.
// A document's lines are read once per edition, from the company
// database's table of `lignes`, as its totals are.
// Both recordsets absent: the cache is cleared (an edition starts) and
// nothing is returned. With a line number a line field, else a document
// field; the field "LIGNEMETRE" (or "LIGNEMÉTRÉ") walks the measured rows of
// the line. Unknown fields give nothing; a rate whose base is 0 gives 0.
QVariant CalculeDocument(dao::Recordset* entetes, dao::Recordset* lignes, bool euro, const QVariant& champ,
                         const QString& code, std::optional<int> ligne = std::nullopt);

// The room the named blocks need, kept with the print engine.
using printing::EspaceSuffisant;
using printing::HauteurBlocs;
