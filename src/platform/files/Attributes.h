#pragma once

#include <QString>

// File attributes with the platform's numbering.
namespace files {

enum Attribute {
    Normal = 0,
    ReadOnly = 1,
    Hidden = 2,
    System = 4,
    Directory = 16,
    Archive = 32,
};

// Raises 53 (file not found) when nothing is there. Hidden means a name
// beginning with "."; System is never reported.
int attributes(const QString& path);

// Only ReadOnly has an effect (the write permissions are taken away or given
// back); Hidden, System and Archive are accepted and ignored. Raises 53.
void setAttributes(const QString& path, int attributes);

} // namespace files
