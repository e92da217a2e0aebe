#pragma once

#include <QString>

// The two forms in which the sequences editor shows a control sequence:
// DECIMAL, as stored ("27 69"), and ASCII, codes below 33 by their control
// name ("Esc E").
namespace printing {

// Codes below 33 become "Esc" (27) or the code between parentheses, the
// others their character; what is not a code from 0 to 255 is dropped.
QString decimalToAscii(const QString& decimal);

// A token is a control name ("Esc", "SO", ignoring case), a code between
// parentheses, or characters each giving its code.
QString asciiToDecimal(const QString& ascii);

} // namespace printing
