#include "printing/designer/LabelSheet.h"

#include <QtMath>

#include <algorithm>

namespace printing::designer {

namespace {

constexpr double kTwipsPerUnit = 15;

bool store(int& stored, double millimetres)
{
    // A value shown and given back unchanged keeps its exact units.
    if (qFuzzyCompare(1 + unitsToMillimetres(stored), 1 + millimetres))
        return false;
    const int units = millimetresToUnits(std::max(0.0, millimetres));
    const bool changed = units != stored;
    stored = units;
    return changed;
}

} // namespace

int millimetresToUnits(double millimetres)
{
    return qRound(millimetres * kTwipsPerMillimetre / kTwipsPerUnit);
}

double unitsToMillimetres(int units)
{
    return qRound(units * kTwipsPerUnit / kTwipsPerMillimetre * 10) / 10.0;
}

LabelFields labelFields(const LabelSettings& labels)
{
    return {unitsToMillimetres(labels.width), unitsToMillimetres(labels.height),
            unitsToMillimetres(labels.gapAcross), unitsToMillimetres(labels.gapDown), labels.across};
}

bool applyLabelFields(LabelSettings& labels, const LabelFields& fields)
{
    bool changed = store(labels.width, fields.width);
    changed = store(labels.height, fields.height) || changed;
    changed = store(labels.gapAcross, fields.gapAcross) || changed;
    changed = store(labels.gapDown, fields.gapDown) || changed;
    const int across = std::max(1, fields.across);
    if (across != labels.across) {
        labels.across = across;
        changed = true;
    }
    return changed;
}

} // namespace printing::designer
