#pragma once

#include <QString>
#include <functional>

// Opens the site ("velmarot.fr" opens "http://www.velmarot.fr") in the
// desktop's browser; true when the browser could be started. With no site
// there is nothing to open.
bool OuvreSiteWeb(const QString& site = QString());

namespace systemhelpers {
// The web address of a site name.
QString siteAddress(const QString& site);
// Tests put their own browser; nullptr gives the desktop's back.
void setUrlOpener(std::function<bool(const QString& url)> opener);
} // namespace systemhelpers
