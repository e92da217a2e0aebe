/*
 * Opens the message's document through a replaceable launcher when the information button is
 * pressed.
 */
#include "dialogs/messages/frmMesInfo.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/ctl/StdBout.h"

namespace {
std::function<bool(const QString&)>& browser()
{
    static std::function<bool(const QString&)> b = [](const QString& doc) {
        return QDesktopServices::openUrl(QUrl::fromUserInput(doc));
    };
    return b;
}
} // namespace

void frmMesInfo::setBrowser(std::function<bool(const QString&)> open) { browser() = std::move(open); }

void frmMesInfo::AffPageHtml(const QString& document, bool& ok)
{
    // An empty launcher gives false instead of a failed call.
    ok = browser() && browser()(document);
}

// Returns true even if the browser did not start, so the message stays up either way.
bool frmMesInfo::buttonKeepsWindowOpen(int index)
{
    ctl::StdBout* b = cmd.value(index);
    if (!b || !b->Tag().contains(QLatin1String("INFO")))
        return false;
    bool ok = false;
    AffPageHtml(m_document, ok);
    return true;
}
