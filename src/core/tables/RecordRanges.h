#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <optional>

// A number set since Edit or AddNew that does not fit its field: not
// finite, beyond its type, or outside the bounds of the field's own format
// (`ZUVFormat`, `FormatSaisie`). Writers below the forms are held to what
// the forms let the user type.
struct RangeFault {
    QString field;
    QString why;
};
std::optional<RangeFault> fieldOutOfRange(dao::Recordset& rs);
