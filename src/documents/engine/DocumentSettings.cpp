/*
 * Gives its callers one shared settings object, built on the first call.
 */
#include "documents/engine/DocumentSettings.h"

DocumentSettings& documentSettings()
{
    static DocumentSettings settings;
    return settings;
}
