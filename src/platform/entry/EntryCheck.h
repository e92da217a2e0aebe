#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "platform/entry/EntryFormat.h"

namespace entry {

// The outcome of leaving a field: the text it keeps (normalised: case,
// padding, decimals, "dd/mm/yy" dates) or the reason it is refused.
struct EntryCheck {
    bool ok = true;
    QString text;
    double number = 0; // numbers: the value entered
    QString error;     // no "!#" prefix: the caller adds its own codes
};

EntryCheck checkEntry(const EntryFormat& f, const QString& text);

// A day-first date as typed ("15/03/2031", "150331"); a year of four digits
// is kept whole, two digits as runtime::FullYear reads them.
std::optional<QDate> readDayFirstDate(const QString& text);

// Whether a typed character may enter the field, after case conversion.
bool acceptsCharacter(const EntryFormat& f, QChar c);
QChar convertCase(const EntryFormat& f, QChar c);

// The range a number field accepts: its own bounds within the nines its
// digits and decimals allow (plus or minus 10^14 without them).
struct NumberBounds {
    double lower;
    double upper;
};
NumberBounds numberBounds(const EntryFormat& f);

// The entry-error text of a field, as the messages show it ("!#Vous devez
// saisir une valeur@comprise entre ..."); empty for texts and choices.
QString entryErrorText(const EntryFormat& f);

// Pattern of a "Plg=" range on texts: "*" any run, "?" one character,
// "#" one digit, "[0-9]" a class; compared without regard to case.
bool matchesPattern(const QString& text, const QString& pattern);

// The number text a field shows: fixed decimals, "," separator, no grouping.
QString numberText(double value, int decimals, bool blankZero);

} // namespace entry
