/*
 * Completes a typed site name into a web address and passes it to the opener set through
 * setUrlOpener, or to the desktop when none is set.
 */
#include "core/forms/OuvreSiteWeb.h"

#include <QDesktopServices>
#include <QUrl>

namespace systemhelpers {

namespace {
std::function<bool(const QString&)>& opener()
{
    static std::function<bool(const QString&)> f;
    return f;
}
} // namespace

QString siteAddress(const QString& site)
{
    const QString trimmed = site.trimmed();
    if (trimmed.contains(QStringLiteral("://")))
        return trimmed;
    if (trimmed.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        return QStringLiteral("http://") + trimmed;
    return QStringLiteral("http://www.") + trimmed;
}

void setUrlOpener(std::function<bool(const QString&)> f) { opener() = std::move(f); }

} // namespace systemhelpers

bool OuvreSiteWeb(const QString& site)
{
    if (site.trimmed().isEmpty())
        return false;
    const QString url = systemhelpers::siteAddress(site);
    if (systemhelpers::opener())
        return systemhelpers::opener()(url);
    return QDesktopServices::openUrl(QUrl(url));
}
