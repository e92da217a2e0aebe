#pragma once

#include <QString>

#include <optional>

// "MODIFBLOC" options: each flag set, cleared, or left as it is.
namespace printing::language {

struct BlockChange {
    std::optional<bool> temporary;  // "T": the flags come back after the block next prints
    std::optional<bool> hidden;     // "C"
    std::optional<bool> breakBefore; // "s"
    std::optional<bool> breakAfter; // "S"
    std::optional<bool> atBottom;   // "B"
    std::optional<bool> empty;      // "V": its data items print empty once
};

// Upper-cased, "SAV" read as "s", "SAP" as "S", "TEMP" as "T"; then each
// letter, matched case-sensitively, sets its flag or clears it after "-".
BlockChange readBlockChange(const QString& options);

} // namespace printing::language
