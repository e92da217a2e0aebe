#pragma once

#include <QString>

// What a window that opens the follow-up record form gets back once a
// follow-up is validated.
class SuiviCaller {
public:
    virtual ~SuiviCaller() = default;
    virtual void FromSuivi(const QString& CodeSuivi, const QString& CodeSupport, const QString& Libelle,
                           const QString& TypeSup) = 0;
};
