#pragma once

#include <QString>
#include <optional>
#include <string>

// Number/text helpers shared by the conversions and Format.
namespace runtime {

// Reads a whole text as a number under the regional settings (decimal
// separator, grouping, sign, exponent, "&H" hex); nullopt when it is not one.
std::optional<double> parseLocaleNumber(const QString& text);

// Val's reading: blanks ignored, stops at the first foreign character.
double parsePlainNumber(const QString& text);

// Up to 15 significant digits, exponent form "1E+20" for large or tiny
// numbers, the given decimal separator, no grouping.
QString generalNumber(double value, const QString& decimal);

// The absolute value as decimal digits rounded half away from zero to
// `decimals` places, after reduction to 15 significant digits (so 2.675
// rounds to 2.68 as written, not as stored). Returns integer and fraction
// digits; the integer part is "0" for values below one.
// Plain characters: every shown number passes here, and short digit runs
// need no allocation.
struct DecimalDigits {
    std::string integer;
    std::string fraction;
    bool isZero() const;
};
DecimalDigits roundedDigits(double value, int decimals);
// The value (not negative) times 10^decimals when that is a whole number
// below 10^15: the digits roundedDigits gives are then this integer's.
bool wholeScaled(double value, int decimals, unsigned long long& scaledValue);
// The same without the shortcut roundedDigits takes for values that need no
// rounding (the two must agree on every value).
DecimalDigits roundedDigitsGeneral(double value, int decimals);

} // namespace runtime
