#pragma once

#include "estimate_tools/survey/SurveyValue.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace survey {

class SurveyLanguage;

enum LineType {
    PlainLine = 0,          // counted in the totals
    ErrorLine = 1,          // shown as "Erreur", not counted
    SubtotalLine = 2,       // ends with "="
    SummedLine = 3,         // summed into a following subtotal
    AssignmentLine = 4,     // an assignment, or a value the next line took over
    QuantityAssignment = 5, // "[Quantité] = ..." in the quantity zone: restarts the totals
    CarriedSubtotal = 6,    // a subtotal whose value the next line took over
};

struct SurveyLine {
    SurveyValue value = SurveyValue::number(0);
    QString shown;
    int type = PlainLine;
};

// The lines of one zone: 501 at the start of each computation, growing by
// 100 when a zone holds more.
class LineTable {
public:
    static constexpr int kInitialLines = 501;
    static constexpr int kGrowth = 100;

    void reset();
    SurveyLine& line(int index);
    const SurveyLine& at(int index) const { return lines_[size_t(index)]; }
    int capacity() const { return int(lines_.size()); }

private:
    std::vector<SurveyLine> lines_;
};

// The parts of a quantity, named after the window's columns.
struct QuantityParts {
    double resultats = 0;      // plain lines
    double totalisations = 0;  // positive subtotals
    double deductions = 0;     // negative subtotals (a negative number)
    double quantity() const { return resultats + totalisations + deductions; }
};

// Evaluates the lines of a prepared zone: subtotals, carried values, line
// types and shown texts. Returns the number of lines.
int computeZoneLines(SurveyLanguage& language, int zone, const QString& prepared, LineTable& table);

QuantityParts quantityOf(const LineTable& table, int count);
// Plain lines and subtotals; an assignment of the price restarts the sum.
double unitPriceOf(const LineTable& table, int count);

// The results, totals and deductions columns of a quantity line.
using LineColumns = std::array<QString, 3>;
LineColumns lineColumns(const SurveyLine& line);

} // namespace survey
