#pragma once

#include "platform/dao/Forward.h"
#include "platform/entry/EntryCheck.h"

#include <QString>

#include <optional>

// A number set since Edit or AddNew that does not fit its field: not
// finite, beyond its type, or outside the bounds of the field's own format
// (`ZUVFormat`, `FormatSaisie`), else of its form. Writers below the forms
// are held to what the forms let the user type.
struct RangeFault {
    QString field;
    QString why;
};
std::optional<RangeFault> fieldOutOfRange(dao::Recordset& rs);
// The bounds of a number field: its own format, else the bound its form
// puts on typing.
entry::NumberBounds numberBoundsOf(const dao::Field& f);
// A text set since Edit or AddNew longer than its field, which the engine
// refuses at the update: looked for only once it has.
std::optional<RangeFault> textTooLong(dao::Recordset& rs);
