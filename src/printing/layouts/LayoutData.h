#pragma once

#include "platform/dao/Forward.h"

#include <QByteArray>

// The long binary `Data` of a layout row passes through a temporary file
// ("zuv" prefix), 50000 bytes at a time, as the engine's chunked access wants.
namespace printing {

inline constexpr int kChunkBytes = 50000;

// Replaces the field's value (the row being edited or added). Raises the
// engine's errors, and 3044 when no temporary file can be made.
void storeLayoutData(dao::Field& field, const QByteArray& block);
QByteArray loadLayoutData(const dao::Field& field);

} // namespace printing
