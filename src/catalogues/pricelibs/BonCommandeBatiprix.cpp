/*
 * Supplies an order form's values by variable number, from the disks ticked and their format; an
 * unknown number gives an empty QVariant.
 */
#include "catalogues/pricelibs/BonCommandeBatiprix.h"

#include "company/format/ValueFormat.h"

#include <algorithm>

namespace pricelibs {

namespace {

const QString kCross = QString(QChar(215));

} // namespace

int BonCommandeBatiprix::nombre() const
{
    return int(std::count(disquettes.begin(), disquettes.end(), true));
}

QVariant BonCommandeBatiprix::valeur(int variable) const
{
    const int n = nombre();
    if (variable == 1)
        return FormateValeurEdition(format, QStringLiteral("'3:3' ½;5:5' ¼"));
    if (variable == 2)
        return n;
    // Variables 3 to 8 map to disks 0 to 5. With disks 0 and 2 ticked, 3 and 5 get a cross; with
    // six ticked, only 9 does.
    if (variable >= 3 && variable <= 8)
        return n < 6 && disquettes[size_t(variable - 3)] ? kCross : QString();
    if (variable == 9)
        return n == 6 ? kCross : QString();
    return QVariant();
}

} // namespace pricelibs
