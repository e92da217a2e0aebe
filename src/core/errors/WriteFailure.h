#pragma once

#include "platform/files/WholeFile.h"

#include <QString>

// Tells the user that a file of ours could not be written and kept its
// former content. A refusal (read-only file, missing folder) is for the
// caller to explain, and shows nothing here.
void AfficheEchecEcriture(const QString& path, files::WriteError error);
