#pragma once

#include <functional>
#include <set>

namespace body {

// Operations that change many lines record the lines to redraw; the window
// redraws them once, when the outermost bracket closes.
class DeferredRedraw {
public:
    class Bracket {
    public:
        explicit Bracket(DeferredRedraw& r) : r_(r) { ++r_.depth_; }
        ~Bracket() { r_.close(); }
        Bracket(const Bracket&) = delete;
        Bracket& operator=(const Bracket&) = delete;

    private:
        DeferredRedraw& r_;
    };

    void markLines(int premiere, int derniere);
    void markAll() { all_ = true; }
    int depth() const { return depth_; }

    // Filled by the window: the lines to redraw (`all`: every line).
    std::function<void(const std::set<int>& lignes, bool all)> flush;

private:
    void close();

    int depth_ = 0;
    bool all_ = false;
    std::set<int> lines_;
};

} // namespace body
