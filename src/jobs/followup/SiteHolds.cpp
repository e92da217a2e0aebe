/*
 * Keeps held_ in step with the shared reservations made under droit_: a code enters once
 * shareDocument names no holder, and leaves after SupprimeTravaux was called for it.
 */
#include "jobs/followup/SiteHolds.h"

#include "security/rights/Works.h"

namespace followup {

QString SiteHolds::hold(const QString& code)
{
    if (code.isEmpty() || held_.contains(code))
        return QString();
    const QString holder = security::shareDocument(droit_, code, kDroitPurges);
    if (holder.isEmpty())
        held_ << code;
    return holder;
}

void SiteHolds::keepOnly(const QStringList& codes)
{
    // Gathered first, since removing from held_ while looping over it would invalidate the
    // iteration.
    QStringList gone;
    for (const QString& code : std::as_const(held_))
        if (!codes.contains(code))
            gone << code;
    if (gone.isEmpty())
        return;
    security::SupprimeTravaux(droit_, gone);
    for (const QString& code : std::as_const(gone))
        held_.removeOne(code);
}

} // namespace followup
