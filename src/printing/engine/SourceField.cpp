/*
 * Looks up one field in a named list of the edition's language, checking each step so that a
 * failed lookup gives an invalid value.
 */
#include "printing/engine/SourceField.h"

#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"

namespace printing {

QVariant sourceField(const QString& source, const QString& field)
{
    EditionLanguage* language = engineServices().language;
    ScriptList* list = language ? language->list(source) : nullptr;
    // The position is tested before the field is read, and a field type of 0 counts as no such
    // field.
    if (!list || !list->positioned() || list->fieldType(field) == 0)
        return {};
    return list->field(field);
}

} // namespace printing
