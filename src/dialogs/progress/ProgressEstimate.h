#pragma once

#include <QString>
#include <functional>

// The time-left estimate of the progress window, kept apart from the window
// so that it runs against a clock of the caller's choosing.
class ProgressEstimate {
public:
    // Seconds on a monotonic scale; only differences matter.
    using Clock = std::function<double()>;

    explicit ProgressEstimate(Clock clock = {});

    // A new piece of work: estimating starts over from now.
    void restart();

    // What one step does to the estimate label.
    struct Step {
        int percent = 0;         // bar value, 0 to 100
        bool percentChanged = false;
        bool hideLabel = false;  // the label must be hidden
        QString text;            // non-empty: show this text
        qint64 seconds = 0;      // the rounded time the text shows
    };
    Step step(qint64 current, qint64 total);

    // A pause (a question on screen) is left out of the elapsed time.
    void beginPause();
    void endPause();

    bool estimating() const { return start_ != 0.0; }

    // "17 minutes restantes ..." for an already rounded number of seconds.
    static QString wording(qint64 seconds);
    // Rounded up to the step the wording shows: 10 s, 1 min or 10 min.
    static qint64 roundUp(qint64 seconds);

private:
    double now() const;

    Clock clock_;
    double start_ = 0.0;        // 0: no estimate running
    qint64 lastShown_ = 0;      // 0: none shown yet
    double pauseStart_ = 0.0;
    int percent_ = -1;
};
