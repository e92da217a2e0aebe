/*
 * Checks single values and collects the refusals of an import. numberProblem returns the reason as
 * text, empty when the value is accepted, and such a reason can be passed to RefusedLines::add.
 * RefusedLines counts all refusals but keeps the wording of the first few, which summary puts
 * after the total.
 */
#include "core/format/ValueChecks.h"

#include <algorithm>
#include <cmath>

namespace valuecheck {

namespace {

// The engine's numbering of field types.
struct TypeRange {
    int type;
    double lower;
    double upper;
};
constexpr TypeRange kTypeRanges[] = {
    {2, 0, 255},                                 // byte
    {3, -32768, 32767},                          // integer
    {4, -2147483648.0, 2147483647.0},            // long
    {5, -922337203685477.0, 922337203685477.0},  // currency
    {6, -3.4e38, 3.4e38},                        // single
};

constexpr int kNamed = 3;

} // namespace

QString numberProblem(double value, int type, double lower, double upper)
{
    // Tested first because NaN compares false with both limits and would pass as in range.
    if (!std::isfinite(value))
        return QStringLiteral("nombre non valide");
    for (const TypeRange& r : kTypeRanges) {
        if (r.type == type) {
            // The narrower limit wins: type 2 asked for -10 to 300 is checked against 0 to 255. A
            // type outside the table keeps the caller's limits.
            lower = std::max(lower, r.lower);
            upper = std::min(upper, r.upper);
        }
    }
    // The small margin lets through a value that arithmetic left a hair beyond its limit.
    if (value < lower - 1e-9 || value > upper + 1e-9)
        return QStringLiteral("nombre hors limites");
    return QString();
}

bool hasControlCharacter(const QString& text, bool multiline)
{
    return std::any_of(text.begin(), text.end(), [multiline](QChar c) {
        const ushort u = c.unicode();
        if (multiline && (u == '\t' || u == '\r' || u == '\n'))
            return false;
        return u < 0x20 || (u >= 0x7F && u <= 0x9F);
    });
}

void RefusedLines::add(qint64 line, const QString& why, const QString& file)
{
    // Counted before the cut-off, so the total stays right once the kept texts are full.
    ++count_;
    if (first_.size() >= kNamed)
        return;
    if (line <= 0)
        first_ << why;
    else
        first_ << (file.isEmpty() ? QString() : file + QLatin1Char(' ')) + QStringLiteral("ligne ")
                      + QString::number(line) + QStringLiteral(" (") + why + QLatin1Char(')');
}

QString RefusedLines::firstOnes() const
{
    // Five refusals show three texts, then ", ...".
    return first_.join(QStringLiteral(", ")) + (count_ > first_.size() ? QStringLiteral(", ...") : QString());
}

QString RefusedLines::summary() const
{
    if (count_ == 0)
        return QString();
    return QString::number(count_) + (count_ > 1 ? QStringLiteral(" lignes refusées : ") : QStringLiteral(" ligne refusée : "))
           + firstOnes();
}

} // namespace valuecheck
