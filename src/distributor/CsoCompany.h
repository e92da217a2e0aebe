#pragma once

#include <QList>
#include <QString>

// The distributor's part of the open company: its fields at opening, the
// news refresh and the state of the news menu entry.
namespace distributor {

// Adds the missing distributor fields and the news table to the open
// company, then updates the menu state. False, after telling the user,
// when the file refused.
bool CreeChampsCso();

// Downloads the news file into `folder` (or reads it from the company's
// "Chemin Données CSO" folder) and loads it into the open company. Any
// reply but 200 ends silently.
void TelechargeInfosCso(const QString& folder);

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
