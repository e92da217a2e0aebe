/*
 * Keeps the ignored words and the replacement pairs in plain lists, searched from the front.
 */
#include "dialogs/spelling/SpellTables.h"

namespace spelling {

void SpellTables::clear(bool ignore, bool replace)
{
    if (ignore)
        ignored_.clear();
    if (replace)
        replaced_.clear();
}

bool SpellTables::hasReplacement(const QString& word) const
{
    for (const auto& pair : replaced_)
        if (pair.first == word)
            return true;
    return false;
}

QString SpellTables::replacement(const QString& word) const
{
    for (const auto& pair : replaced_)
        if (pair.first == word)
            return pair.second;
    // A word may also have an empty replacement; hasReplacement() tells that from no match.
    return {};
}

void SpellTables::addReplacement(const QString& word, const QString& replacement)
{
    // A second pair for a word is counted but not found.
    replaced_.append({word, replacement});
}

} // namespace spelling
