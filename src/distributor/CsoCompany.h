#pragma once

#include <QList>
#include <QString>

#include <functional>

// The distributor's part of the open company: its fields at opening, the
// news refresh and the state of the news menu entry.
namespace distributor {

// Adds the missing distributor fields and the news table to the open
// company, then updates the menu state. False, after telling the user,
// when the file refused.
bool CreeChampsCso();

// Downloads the news file into `folder` (or reads it from the company's
// "Chemin Données CSO" folder) and loads it into the open company. Any
// reply but a whole 200 ends silently, the stored news left as they were.
// `progress` follows the download (false cancels it).
void TelechargeInfosCso(const QString& folder, const std::function<bool(qint64 bytesread)>& progress = nullptr);

// Reads whether the open company holds news: the menu entry
// "Informations &CSO" shows only then.
bool ActiveMenuCso();

struct CsoNewsItem {
    QString text;
    QString address;
};
// The general news of the open company in their order; none on error.
QList<CsoNewsItem> companyCsoNews();

// This workstation's "CaseCocheeCSO": the news window opens at start-up.
bool newsAtStartup();
void setNewsAtStartup(bool shown);

bool csoMenuActive();

} // namespace distributor
