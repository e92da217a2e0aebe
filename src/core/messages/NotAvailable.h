#pragma once

#include <QString>

// The one answer of an entry whose subsystem is not in this version: every
// door that cannot open says it the same way.
extern const char* const kNotAvailableText;
void AfficheNonDisponible(const QString& titre);
