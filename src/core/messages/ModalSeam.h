#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The one door through which every modal question of the program passes.
// Each kind of dialog declares a request type with a nested `Answer` type; the
// real window is installed at program start, and tests push a responder that
// answers in its place, so no modal window ever blocks a test.
namespace modal {

// When the program runs as an automation server nothing may be shown.
void setServerMode(bool on);
bool serverMode();

template <class Request>
class Seam {
public:
    using Answer = typename Request::Answer;
    using Handler = std::function<Answer(const Request&)>;

    static void installWindow(Handler h) { window() = std::move(h); }
    static bool hasWindow() { return static_cast<bool>(window()); }

    // A pushed responder takes precedence over the installed window; no
    // handler at all means nothing could be shown.
    static std::optional<Answer> ask(const Request& r)
    {
        Handler h = !responders().empty() ? responders().back() : window();
        if (!h)
            return std::nullopt;
        return h(r);
    }

    static void pushResponder(Handler h) { responders().push_back(std::move(h)); }
    static void popResponder()
    {
        if (!responders().empty())
            responders().pop_back();
    }

private:
    static Handler& window()
    {
        static Handler h;
        return h;
    }
    static std::vector<Handler>& responders()
    {
        static std::vector<Handler> v;
        return v;
    }
};

// Installs a responder for the lifetime of a scope (tests).
template <class Request>
class ScopedResponder {
public:
    explicit ScopedResponder(typename Seam<Request>::Handler h) { Seam<Request>::pushResponder(std::move(h)); }
    ~ScopedResponder() { Seam<Request>::popResponder(); }
    ScopedResponder(const ScopedResponder&) = delete;
    ScopedResponder& operator=(const ScopedResponder&) = delete;
};

// Help is not modal, but windows of every layer open it through here; the
// shell installs the help program launcher.
void setHelpOpener(std::function<void(int topic)> opener);
void openHelp(int topic);

} // namespace modal
