/*
 * Builds the shared settings on first call; later calls return the same instance.
 */
#include "core/settings/DocumentSettings.h"

DocumentSettings& documentSettings()
{
    static DocumentSettings settings;
    return settings;
}
