#pragma once

#include "printing/engine/SpoolReader.h"

#include <QList>

// Draws recorded pages again on a drawing output: each block record at the
// place the engine printed it, with the values it recorded, and the empty
// space between blocks filled as the engine fills it.
namespace printing {

class OutputDriver;
class PrintEngine;

// The engine's loaded layout places the blocks; only drawBlock and
// fillEmpty of `output` are called.
void replayRecords(PrintEngine& engine, const QList<SpoolRecord>& records, OutputDriver& output);

} // namespace printing
