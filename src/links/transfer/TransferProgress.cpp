/*
 * Keeps the status line of a run alive without slowing it down. start() shows at once, step() may
 * be called for each invoice and shows only when kEveryMs has passed, and both go through show().
 */
#include "links/transfer/TransferProgress.h"

#include "core/messages/AfficheEtat.h"
#include "core/messages/WindowHooks.h"

namespace accountingtransfer {

void TransferProgress::start(const QString& title, qsizetype total)
{
    title_ = title;
    total_ = total;
    show(0);
}

void TransferProgress::step(qsizetype done)
{
    if (clock_.isValid() && clock_.elapsed() < kEveryMs)
        return;
    show(done);
}

void TransferProgress::show(qsizetype done)
{
    AfficheEtat(QStringLiteral("Transfert en cours : ") + title_ + QStringLiteral(", facture ") + QString::number(done)
                + QStringLiteral(" sur ") + QString::number(total_) + QStringLiteral(" ..."));
    // Esc does not stop a transfer: only the repaint is wanted.
    windowhooks::escapePressed();
    // Restarted after the repaint, so the time it takes does not eat into the next interval.
    clock_.start();
}

} // namespace accountingtransfer
