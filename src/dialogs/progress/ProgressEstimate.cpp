#include "dialogs/progress/ProgressEstimate.h"

#include <QElapsedTimer>
#include <QStringList>
#include <cmath>

namespace {

double monotonicSeconds()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Offset by one so that a real start time is never the "no estimate" 0.
    return 1.0 + timer.nsecsElapsed() / 1e9;
}

} // namespace

ProgressEstimate::ProgressEstimate(Clock clock)
    : clock_(clock ? std::move(clock) : Clock(monotonicSeconds))
{
}

double ProgressEstimate::now() const { return clock_(); }

void ProgressEstimate::restart()
{
    start_ = now();
    if (start_ == 0.0)
        start_ = 1e-9; // a clock that starts at 0 must still count as running
    lastShown_ = 0;
    percent_ = -1;
}

ProgressEstimate::Step ProgressEstimate::step(qint64 current, qint64 total)
{
    Step result;
    double exact = total == 0 ? 0.0 : double(current) / double(total) * 100.0;
    int percent = int(std::lround(exact));
    if (percent < 0 || percent > 100) {
        percent = percent < 0 ? 0 : 100;
        result.hideLabel = true;
    }
    result.percent = percent;
    result.percentChanged = percent != percent_;
    percent_ = percent;

    // A share that only rounds up to 2 % is too little work to extrapolate
    // from: the estimate waits for a true 2 %.
    if (exact < 2.0 || !estimating())
        return result;
    double elapsed = now() - start_;
    if (elapsed < 5.0)
        return result;

    auto remaining = qint64(std::floor(elapsed * (100.0 / percent - 1.0)));
    if (remaining <= 1) {
        result.hideLabel = true;
        start_ = 0.0;
        lastShown_ = 0;
        return result;
    }
    qint64 rounded = roundUp(remaining);
    if (lastShown_ == 0 || rounded < lastShown_) {
        lastShown_ = rounded;
        result.seconds = rounded;
        result.text = wording(rounded);
    }
    return result;
}

void ProgressEstimate::beginPause() { pauseStart_ = now(); }

void ProgressEstimate::endPause()
{
    if (estimating() && pauseStart_ != 0.0)
        start_ += now() - pauseStart_;
    pauseStart_ = 0.0;
}

qint64 ProgressEstimate::roundUp(qint64 seconds)
{
    qint64 unit = seconds >= 3600 ? 600 : seconds >= 60 ? 60 : 10;
    return (seconds + unit - 1) / unit * unit;
}

QString ProgressEstimate::wording(qint64 seconds)
{
    qint64 hours = seconds / 3600;
    qint64 minutes = seconds % 3600 / 60;
    bool plural = false;
    QStringList parts;
    if (hours > 0) {
        parts << QString::number(hours) + QStringLiteral(" heure") + (hours > 1 ? "s" : "");
        plural = plural || hours > 1;
    }
    if (minutes > 0) {
        parts << QString::number(minutes) + QStringLiteral(" minute") + (minutes > 1 ? "s" : "");
        plural = plural || minutes > 1;
    }
    if (parts.isEmpty()) {
        parts << QString::number(seconds % 60) + QStringLiteral(" secondes");
        plural = true;
    }
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" restante") + (plural ? "s" : "")
        + QStringLiteral(" ...");
}
