#pragma once

#include <QString>

#include <functional>
#include <memory>

// The progress window of a recalculation, as window-free code sees it; the
// shell installs the real one. False from start or step: the user stopped.
namespace works {

class Progress {
public:
    virtual ~Progress() = default;
    virtual bool start(const QString& titre, int total, const QString& texte) = 0;
    virtual bool step(int current, const QString& texte = QString()) = 0;
    virtual void finish() = 0;
};

// Shows nothing and never stops (a single work, a silent run).
class SilentProgress : public Progress {
public:
    bool start(const QString&, int, const QString&) override { return true; }
    bool step(int, const QString&) override { return true; }
    void finish() override {}
};

using ProgressFactory = std::function<std::unique_ptr<Progress>()>;
void setProgressFactory(ProgressFactory factory);
// Without an installed window: a progress that shows nothing and never stops.
std::unique_ptr<Progress> makeProgress();

} // namespace works
