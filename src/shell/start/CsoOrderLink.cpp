#include "shell/start/CsoOrderLink.h"

#include "distributor/CsoCompany.h"
#include "distributor/CsoOrder.h"
#include "distributor/replywindow/ResCdeCSO.h"
#include "estimate_tools/csoorders/CsoLink.h"

void installCsoOrderLink()
{
    csoorders::CsoLink& link = csoorders::csoLink();
    link.send = [](const QString& account, const QString& password, const QString& orderCode,
                   const QList<csoorders::SupplyLine>& lines, int decimals, const QString& replyFile) {
        QList<distributor::OrderLine> order;
        order.reserve(lines.size());
        for (const csoorders::SupplyLine& l : lines)
            order.append({l.article, l.quantity});
        return distributor::TransmetCommandeCso(account, password, orderCode, order, decimals, replyFile).code;
    };
    link.refreshNews = distributor::TelechargeInfosCso;
    link.showReply = [](QWidget* parent, const QString& page) { ResCdeCSO::ActiveForm(parent, page); };
}
