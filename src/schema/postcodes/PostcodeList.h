#pragma once

#include "schema/Table.h"

#include <QByteArray>

namespace schema::postcodes {

// The rows of table `Cedex` from the French postcode list in the form the
// npm package codes-postaux publishes it: a JSON array of objects with
// "codePostal" and "nomCommune". A town goes without its arrondissement
// ("Paris", not "Paris 1er Arrondissement"), cut to `townSize` characters
// as an entry field of that size cuts what is typed into it; each
// (postcode, town) pair comes once, in postcode then town order.
// 3001 when the text is not such a list (nothing is returned then).
QList<Row> postcodeRows(const QByteArray& json, int townSize);

// The same from a file; 53 when it cannot be read.
QList<Row> readPostcodeList(const QString& path, int townSize);

} // namespace schema::postcodes
