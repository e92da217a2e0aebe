/*
 * Holds the installed progress factory and falls back to a silent progress when there is none.
 */
#include "library/works/WorkProgress.h"

namespace works {

namespace {

ProgressFactory& factory()
{
    static ProgressFactory f;
    return f;
}

} // namespace

void setProgressFactory(ProgressFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<Progress> makeProgress()
{
    // An installed factory may also return null, which leads to the same fallback.
    if (factory())
        if (auto p = factory()())
            return p;
    return std::make_unique<SilentProgress>();
}

} // namespace works
