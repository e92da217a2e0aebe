/*
 * Computes a survey zone line by line and adds the lines up into a quantity or a unit price.
 * computeZoneLines works downwards; a subtotal, or a line starting with an operator, looks back up
 * the table and retypes the lines it takes over so that they drop out of the totals. The totals
 * and column functions then read those types, so they need a table already computed.
 */
#include "estimate_tools/survey/SurveyLines.h"

#include "core/format/Arrondit.h"
#include "core/format/Numbers.h"
#include "estimate_tools/survey/SurveyLanguage.h"
#include "platform/runtime/NumberPicture.h"
#include "platform/runtime/Strings.h"


namespace survey {

namespace {

// Read once: every line of every survey is shown by it.
const runtime::NumberPicture& linePicture()
{
    static const runtime::NumberPicture picture({QStringLiteral("#,0.000")});
    return picture;
}
const QString kCarryStarts = QStringLiteral("+-×/");

double rounded(const SurveyValue& v)
{
    // Amounts are summed and carried at 3 decimals, as many as the line picture shows, so 1/3
    // counts as 0.333.
    return Arrondit(v.toNumber(), 3);
}

// Sums the lines above up to the previous subtotal.
SurveyValue subtotal(LineTable& table, int index, const QString& text)
{
    double sum = 0;
    for (int i = index - 1; i >= 0; --i) {
        SurveyLine& above = table.line(i);
        if (above.type == SubtotalLine || above.type == CarriedSubtotal)
            break;
        // These lines keep their type, and the search goes on past them.
        if (above.type == ErrorLine || above.type == AssignmentLine || above.value.isText())
            continue;
        sum += rounded(above.value);
        // An assigned quantity is part of the sum but ends the search. It keeps its type because
        // quantityOf still has to restart from it.
        if (above.type == QuantityAssignment)
            break;
        above.type = SummedLine;
    }
    const bool negated = runtime::RTrim(text.chopped(1)).endsWith(u'-');
    return SurveyValue::number(negated ? -sum : sum);
}

// The value a line starting with an operator continues from; the line that
// gives it is not counted any more.
double carriedValue(LineTable& table, int index)
{
    for (int i = index - 1; i >= 0; --i) {
        SurveyLine& above = table.line(i);
        if (above.type == ErrorLine || above.value.isText())
            continue;
        const double v = rounded(above.value);
        // Zeros are passed over, which also covers blank lines, whose value stays 0.
        if (v == 0)
            continue;
        // With 5 above "+ 2", the new line is worth 7 and the 5 stops counting, so the quantity is
        // 7 and not 12.
        above.type = above.type == SubtotalLine ? CarriedSubtotal : AssignmentLine;
        return v;
    }
    return 0;
}

QString shownText(const SurveyValue& v)
{
    if (v.isText())
        return v.toText();
    return linePicture().format(v.toNumber());
}

} // namespace

void LineTable::reset()
{
    lines_.assign(size_t(kInitialLines), SurveyLine{});
}

SurveyLine& LineTable::line(int index)
{
    while (index >= int(lines_.size()))
        lines_.resize(lines_.size() + size_t(kGrowth));
    return lines_[size_t(index)];
}

int computeZoneLines(SurveyLanguage& language, int zone, const QString& prepared, LineTable& table)
{
    if (prepared.isEmpty())
        return 0;
    const QStringList lines = prepared.split(u'\r');
    for (int i = 0; i < int(lines.size()); ++i) {
        const QString text = runtime::Trim(lines[i]);
        // Fetched before subtotal() and carriedValue() run: they ask only for smaller indexes, so
        // the table cannot grow under them and this reference stays valid.
        SurveyLine& line = table.line(i);
        // A blank line leaves its table entry as it was, and a plain result leaves the type as it
        // was, so the table must be reset before each computation.
        if (text.isEmpty())
            continue;
        if (text.endsWith(u'=')) {
            line.type = SubtotalLine;
            line.value = subtotal(table, i, text);
        } else {
            const double carried = kCarryStarts.contains(text.at(0)) ? carriedValue(table, i) : 0.0;
            int typeLigne = -1;
            line.value = language.Metre_Formule(text, zone, typeLigne, carried);
            if (typeLigne != -1)
                line.type = typeLigne;
        }
        // An error overrides the type an assignment on the same line may already have reported.
        if (line.value.isError()) {
            line.shown = QStringLiteral("Erreur");
            line.type = ErrorLine;
        } else {
            line.shown = shownText(line.value);
        }
    }
    return int(lines.size());
}

QuantityParts quantityOf(const LineTable& table, int count)
{
    QuantityParts p;
    double assigned = 0; // the last "[Quantité]" assignment still counted
    auto addSigned = [&p](double v) { (v >= 0 ? p.totalisations : p.deductions) += v; };
    for (int i = 0; i < count; ++i) {
        const SurveyLine& line = table.at(i);
        if (line.value.isText())
            continue;
        switch (line.type) {
        case PlainLine:
            p.resultats += rounded(line.value);
            break;
        case SubtotalLine:
        case CarriedSubtotal:
            // The subtotal holds the assignment: it is not counted twice.
            (assigned >= 0 ? p.totalisations : p.deductions) -= assigned;
            assigned = 0;
            // A carried subtotal adds nothing here: the line that took it over holds its amount.
            if (line.type == SubtotalLine)
                addSigned(rounded(line.value));
            break;
        case QuantityAssignment:
            // The assignment replaces whatever the lines above it had added, in all three parts.
            p = QuantityParts{};
            assigned = rounded(line.value);
            addSigned(assigned);
            break;
        default:
            break;
        }
    }
    return p;
}

// Summed lines and carried subtotals add nothing, as a later line already holds their amounts.
double unitPriceOf(const LineTable& table, int count)
{
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        const SurveyLine& line = table.at(i);
        if (line.value.isText())
            continue;
        if (line.type == PlainLine || line.type == SubtotalLine)
            sum += rounded(line.value);
        else if (line.type == QuantityAssignment)
            sum = rounded(line.value);
    }
    return sum;
}

LineColumns lineColumns(const SurveyLine& line)
{
    if (line.type == ErrorLine)
        return {line.shown, line.shown, line.shown};
    LineColumns columns;
    switch (line.type) {
    case SubtotalLine:
    case CarriedSubtotal: {
        // A subtotal's text is its value by the line picture: its sign and
        // digits are the value read back and written as a positive number.
        const bool negative = line.shown.startsWith(u'-');
        columns[negative ? 2 : 1] = negative ? line.shown.mid(1) : line.shown;
        break;
    }
    case QuantityAssignment:
        // Unlike a subtotal, an assigned quantity keeps its minus sign in the deductions column.
        columns[ConvertitNombre(line.shown) >= 0 ? 1 : 2] = line.shown;
        break;
    default:
        columns[0] = line.shown;
        break;
    }
    return columns;
}

} // namespace survey
