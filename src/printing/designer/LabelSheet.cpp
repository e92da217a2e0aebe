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
    // A unit is about a quarter of a millimetre: 60 mm typed are 227 units,
    // which read back as 60.1 to the tenth. The roundest value giving the
    // same units is shown instead (whole, then half millimetres), so what
    // was typed comes back.
    const double exact = units * kTwipsPerUnit / kTwipsPerMillimetre;
    for (const double step : {1.0, 0.5}) {
        const double round = qRound(exact / step) * step;
        if (millimetresToUnits(round) == units)
            return round;
    }
    return qRound(exact * 10) / 10.0;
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
