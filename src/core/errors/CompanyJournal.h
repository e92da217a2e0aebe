#pragma once

#include <QString>

// The company journal "STE.JNL" in the open company's folder; one handle at
// a time, kept open across several lines by the file utilities.
void NomJournalSociete();
void EcritJournalSociete(const QString& texte);
void FermeJournalSociete();

namespace errors {
inline constexpr auto kJournalName = "STE.JNL";
} // namespace errors

namespace errors {
// The open company's folder, ending with "/"; empty when none is open.
QString companyFolder();
void setCompanyFolder(const QString& folder);
bool journalIsOpen();
} // namespace errors
