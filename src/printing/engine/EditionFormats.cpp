/*
 * Applies a format to a value, keeping each parsed format under its text so that the next value
 * with the same text skips the parsing.
 */
#include "printing/engine/EditionFormats.h"

#include "company/format/ValueFormat.h"

namespace printing {

EditionFormats::EditionFormats() = default;
EditionFormats::~EditionFormats() = default;

QString EditionFormats::apply(const QVariant& value, const QString& format)
{
    if (format.isEmpty())
        return FormateValeurEdition(value, format);
    auto found = formats_.constFind(format);
    if (found == formats_.cend()) {
        // Must come before the insert: clearing afterwards would leave the iterator used below
        // dangling.
        if (formats_.size() >= kMaxFormats)
            formats_.clear();
        found = formats_.insert(format, std::make_shared<const FormatEdition>(format));
    }
    return (*found)->apply(value);
}

} // namespace printing
