#pragma once

// A window of which at most one is open at a time: `current()` gives it
// while it lives, so the menu brings it forward instead of opening another.
namespace forms {

template <class Window>
class SingleInstance {
public:
    static Window* current() { return slot(); }

protected:
    SingleInstance() { slot() = static_cast<Window*>(this); }
    ~SingleInstance()
    {
        if (slot() == static_cast<Window*>(this))
            slot() = nullptr;
    }
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

private:
    static Window*& slot()
    {
        static Window* window = nullptr;
        return window;
    }
};

} // namespace forms
