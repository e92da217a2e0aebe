#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// A printer's section of the sequences file as the sequences editor reads
// and writes it: sixteen keys, sequences in decimal form.
namespace printing {

inline constexpr int kSequenceKeyCount = 16;
// In the editor's field order: ten sequences, "SemiGr", "Lpi", "LPage",
// "Cpi1" to "Cpi3".
extern const std::array<const char*, kSequenceKeyCount> kSequenceKeys;
inline constexpr int kFirstNumberField = 11;
using SequenceValues = std::array<QString, kSequenceKeyCount>;

// The sixteen keys of a printer, as they are.
SequenceValues sequenceKeys(const QString& file, const QString& printer);
// None when the section has no "Lpi": the editor's fields stay empty.
std::optional<SequenceValues> readSequenceSection(const QString& file, const QString& printer);
// Every key written; values cut to 255 characters, numbers trimmed.
void writeSequenceSection(const QString& file, const QString& printer, const SequenceValues& values);

// The sections of the file: each line beginning with "[" up to its "]".
QStringList sequencePrinters(const QString& file);

// "Lpi" must be a number above 0: the text mode divides by it. Empty when
// the value is one, else the message.
QString linesPerInchRefusal(const QString& value);
// The warning about a normal font of fewer than 15 characters an inch;
// empty when there is none to give.
QString charsPerInchWarning(const QString& value);

} // namespace printing
