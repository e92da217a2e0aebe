/*
 * Connects the estimate tools' order link to the distributor's functions by filling its callbacks,
 * converting order lines on the way. The news refresh runs the download under a progress window
 * and lets that window stop it.
 */
#include "shell/start/CsoOrderLink.h"

#include "dialogs/progress/frmProgression.h"
#include "distributor/CsoCompany.h"
#include "distributor/CsoOrder.h"
#include "distributor/replywindow/ResCdeCSO.h"
#include "estimate_tools/csoorders/CsoLink.h"

#include <QString>

#include <algorithm>

void installCsoOrderLink()
{
    csoorders::CsoLink& link = csoorders::csoLink();
    link.send = [](const QString& account, const QString& password, const QString& orderCode,
                   const QList<csoorders::SupplyLine>& lines, int decimals, const QString& replyFile) {
        QList<distributor::OrderLine> order;
        order.reserve(lines.size());
        // Only the article and the quantity of each supply line are sent on.
        for (const csoorders::SupplyLine& l : lines)
            order.append({l.article, l.quantity});
        return distributor::TransmetCommandeCso(account, password, orderCode, order, decimals, replyFile).code;
    };
    link.refreshNews = refreshCsoNews;
    link.showReply = [](QWidget* parent, const QString& page) { ResCdeCSO::ActiveForm(parent, page); };
}

void refreshCsoNews(const QString& folder)
{
    constexpr qint32 kBarMaximum = 1000000;
    frmProgression progress;
    bool going = progress.SetProgress(QStringLiteral("Téléchargement des informations CSO"), kBarMaximum, 0);
    distributor::TelechargeInfosCso(folder, [&progress, &going](qint64 bytesread) {
        // Once DoProgress has answered false, going stays false and each later call asks the
        // download to stop. The count is capped before narrowing to 32 bits: 2,500,000 bytes show
        // as 1,000,000, a full bar.
        going = going && progress.DoProgress(qint32(std::min<qint64>(bytesread, kBarMaximum)));
        return going;
    });
    progress.FinProgress();
}
