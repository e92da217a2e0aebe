#pragma once

#include "printing/layouts/HeadingsSource.h"

#include <optional>

// The edition type of that code in a headings source, as the program's
// edition-type table would give it.
inline std::optional<printing::EditionType> editionTypeIn(const printing::HeadingsSource& headings, const QString& type)
{
    for (const printing::SourceType& t : headings.types)
        if (t.code == type)
            return t.record;
    return std::nullopt;
}
