#pragma once

#include <QString>

// The general options of the shared settings (section "Général") and the
// fixed lists set when the main window starts.
struct GeneralOptions {
    bool postcodes = false;
    bool civilite = false;
    bool barcodes = false;
};

const GeneralOptions& generalOptions();

void InitialiseMenuGeneral();

// "@" and each title of `Civilite` followed by "@"; "@" alone when the
// option is off.
QString ListeCivilites();
// The list as last built.
QString currentSalutationList();

namespace company {
// Reads one option: upper-cased, an empty value written back as "NON"; on
// for any value other than "NON".
bool readGeneralOption(const QString& cle);
} // namespace company
