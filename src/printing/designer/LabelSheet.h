#pragma once

#include "printing/designer/DesignerState.h"

// The label-sheet settings as the labels panel shows them, in millimetres,
// and as the layout keeps them, in canvas units.
namespace printing::designer {

int millimetresToUnits(double millimetres);
// To one decimal, as the panel's fields show them.
double unitsToMillimetres(int units);

struct LabelFields {
    double width = 0;
    double height = 0;
    double gapAcross = 0;
    double gapDown = 0;
    int across = 1;
};

LabelFields labelFields(const LabelSettings& labels);
// Each field that changed is stored; true when one did. Labels across
// stay at least 1, sizes and gaps at least 0.
bool applyLabelFields(LabelSettings& labels, const LabelFields& fields);

} // namespace printing::designer
