#pragma once

#include <QString>
#include <QStringList>

namespace followup {

// The job sites a window shows, held in the shared task file under the
// window's right beside other workstations' windows on them: a purge does
// not take a held site away, and a site a purge is taking is not held.
// Let go of by the window as it closes.
class SiteHolds {
public:
    explicit SiteHolds(int droit) : droit_(droit) {}

    // Empty when the site is held, now or already; otherwise the message
    // naming who is taking it away.
    QString hold(const QString& code);
    // Lets go of every site held but `codes`.
    void keepOnly(const QStringList& codes);
    void releaseAll() { keepOnly({}); }
    const QStringList& held() const { return held_; }

private:
    int droit_;
    QStringList held_;
};

// The right of the purges, whose reservation of a site refuses a hold.
constexpr int kDroitPurges = 102;

} // namespace followup
