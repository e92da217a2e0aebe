#pragma once

#include "printing/engine/SpoolReader.h"

#include <QImage>
#include <QList>
#include <QSize>

namespace printing {

class OutputDriver;
class PrintEngine;

// The page's size in layout units: the engine's page with its margins,
// widened to what the page's bounding box reaches.
QSize pageUnits(const PrintEngine& engine, const SpoolHeader* header = nullptr);

// One recorded page drawn on a white picture at `zoom` (screen pixels per
// layout unit), with the engine's block drawing.
QImage drawRecordedPage(PrintEngine& engine, const QList<SpoolRecord>& records, QSize units, double zoom);

// One recorded page on one page of a drawing output (the graphic
// printer); false when the output could not start.
bool printRecordedPage(PrintEngine& engine, const QList<SpoolRecord>& records, OutputDriver& output);

} // namespace printing
