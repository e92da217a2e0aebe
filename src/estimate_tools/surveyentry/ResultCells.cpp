/*
 * Turns what the engine has computed into text and ink for the survey window, by cell for a line
 * and as figures for the whole survey. An error line overrides text and ink in all three cells, so
 * inkOf deals only with the other types. A zero quantity or unit price is shown, while zero totals
 * and deductions are left blank.
 */
#include "estimate_tools/surveyentry/ResultCells.h"

#include "estimate_tools/survey/SurveyEngine.h"
#include "platform/runtime/Format.h"

#include <cmath>

namespace surveyentry {

namespace {

// An AssignmentLine greys the first column only, a CarriedSubtotal the other two only.
Ink inkOf(int type, int column)
{
    using namespace survey;
    if (column == 0)
        return type == AssignmentLine ? Ink::Grey : Ink::Black;
    if (type == CarriedSubtotal)
        return Ink::Grey;
    return type == QuantityAssignment ? Ink::BoldBlack : Ink::Black;
}

QString figure(double value, const QString& format, bool blankZero)
{
    // Only an exact zero is blanked; a value that merely rounds to zero is still formatted.
    return blankZero && value == 0 ? QString() : runtime::Format(value, format);
}

} // namespace

std::array<ResultCell, 3> resultCells(const survey::SurveyLine& line)
{
    const survey::LineColumns texts = survey::lineColumns(line);
    std::array<ResultCell, 3> cells;
    for (int c = 0; c < 3; ++c) {
        const bool error = line.type == survey::ErrorLine;
        cells[size_t(c)] = {error ? QStringLiteral("Erreur") : texts[size_t(c)],
                            error ? Ink::Red : inkOf(line.type, c)};
    }
    return cells;
}

ResultFigures resultFigures(const survey::SurveyEngine& engine)
{
    const survey::QuantityParts& parts = engine.quantityParts();
    const QString quantityFormat = engine.quantityFormat();
    ResultFigures f;
    f.quantity = figure(parts.quantity(), quantityFormat, false);
    f.quantityNegative = parts.quantity() < 0;
    f.totals = figure(parts.totalisations, quantityFormat, true);
    f.deductions = figure(std::fabs(parts.deductions), quantityFormat, true);
    const double price = engine.unitPrice();
    f.unitPrice = std::isfinite(price) ? figure(price, engine.priceFormat(), false) : QStringLiteral("Erreur");
    return f;
}

} // namespace surveyentry
