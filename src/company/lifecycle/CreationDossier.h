#pragma once

#include <QString>

// Creates a new company folder from the templates of the data directory
// (`Pradel.mdb`, `PrmEdt.mdb`, `Date.mdb`, and `Pradel.Dat` as `Ste.dat`)
// after closing the open company, with the settings and VAT rates every
// company starts with (`NewCompanySettings.h`, `StartingVatCodes.h`).
// Returns the folder name, which becomes the current one; empty when
// nothing was created (the user was told, and no half-filled folder is
// left). `Ste.dat` goes in last, so a creation stopped at any moment leaves
// a whole company or an unfinished folder that no list shows and the next
// creation takes again (`NewCompanyFolder.h`).
QString createCompanyFolder();

namespace company {
// The template files a new company receives: name in the data directory,
// name in the company folder; the optional ones may be missing.
struct TemplateFile {
    const char* source;
    const char* target;
    bool required;
};
inline constexpr TemplateFile kTemplateFiles[] = {
    {"Pradel.mdb", "Pradel.mdb", true},
    {"PrmEdt.mdb", "PrmEdt.mdb", true},
    {"Pradel.Dat", "Ste.dat", true},
    {"Date.mdb", "Date.mdb", false},
};
} // namespace company
