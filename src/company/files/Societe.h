#pragma once

#include <QString>

#include <functional>

// What the program keeps about the open company: its folder name (empty
// when none is open), its name, the currency suffix of a franc copy, and
// the main window caption built from them.

QString currentFolderName();
void setCurrentFolderName(const QString& nomDossier);

QString currentCompanyName();
void setCurrentCompanyName(const QString& nom);

QString currencySuffix();
void setCurrencySuffix(const QString& suffixe);

// The outcome of the last opening: 0 opened, 1 not opened, 2 opened for
// reorganisation only, 3 reorganisation ended.
int companyOpenState();
void setCompanyOpenState(int etat);

namespace company {

inline constexpr auto kDefaultCompanyName = "Dossier à définir";

// Title, " [", trimmed name, "]" and the suffix; the title alone when no
// company is open.
QString companyLegend();
// Hands the caption to the main window (installed by it).
void setCaptionSink(std::function<void(const QString&)> sink);
void showLegend(const QString& legende);
QString lastLegend();

} // namespace company
