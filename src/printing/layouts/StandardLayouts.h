#pragma once

#include "printing/layouts/Layout.h"

#include <QStringList>

// The standard layouts delivered with the program, written by the build into
// the template layout database that new companies receive.
namespace printing {

// Reads every "*.txt" layout text of the folder; faults as "file: line n: ...".
QList<Layout> readStandardLayouts(const QString& folder, QStringList& faults);

// Writes the layouts into the database file in one transaction, replacing
// rows of the same type and number. Raises the engine's errors.
void writeStandardLayouts(const QString& databasePath, const QList<Layout>& layouts);

} // namespace printing
