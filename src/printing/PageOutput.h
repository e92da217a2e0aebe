#pragma once

#include "printing/Edition.h"
#include "printing/ListPages.h"

class QPainter;

namespace printing {

// Draws a page scaled from layout units to the painter's device.
void drawPage(QPainter& painter, const PrintedPage& page, double scale);

// The default output: the printer for "I" and "R", the preview for "E".
bool printPages(const QList<PrintedPage>& pages, const Edition& edition);

} // namespace printing
