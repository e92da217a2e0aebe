#pragma once

#include <QPoint>
#include <QString>

#include <dlfcn.h>

// Keys pressed and clicks made through the X server, as a keyboard and a
// mouse make them: a key goes to the window that holds the server's focus
// when it is pressed, a click to the window under the pointer, not to a
// widget the test names. The X testing library is loaded when the test
// runs (it comes with the X utilities), so the build needs no header of it.
class XInput {
public:
    XInput()
    {
        x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11_ || !xtst_)
            return;
        open_ = reinterpret_cast<OpenDisplay>(dlsym(x11_, "XOpenDisplay"));
        close_ = reinterpret_cast<CloseDisplay>(dlsym(x11_, "XCloseDisplay"));
        keycode_ = reinterpret_cast<KeysymToKeycode>(dlsym(x11_, "XKeysymToKeycode"));
        flush_ = reinterpret_cast<Flush>(dlsym(x11_, "XFlush"));
        fake_ = reinterpret_cast<FakeKey>(dlsym(xtst_, "XTestFakeKeyEvent"));
        motion_ = reinterpret_cast<FakeMotion>(dlsym(xtst_, "XTestFakeMotionEvent"));
        button_ = reinterpret_cast<FakeButton>(dlsym(xtst_, "XTestFakeButtonEvent"));
        if (open_ && close_ && keycode_ && flush_ && fake_ && motion_ && button_)
            display_ = open_(nullptr);
    }
    ~XInput()
    {
        if (display_)
            close_(display_);
        if (xtst_)
            dlclose(xtst_);
    }
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    bool ready() const { return display_ != nullptr; }

    // Pressed and released at once; keysyms of X (the constants below; a
    // lower-case letter or a digit is its character).
    void press(unsigned long keysym)
    {
        const unsigned char code = keycode_(display_, keysym);
        fake_(display_, code, 1, 0);
        fake_(display_, code, 0, 0);
        flush_(display_);
    }
    void type(const QString& text)
    {
        for (const QChar c : text)
            press(c.unicode());
    }

    // A left click at a point of the screen (the first screen's pixels).
    void click(QPoint at)
    {
        motion_(display_, -1, at.x(), at.y(), 0);
        button_(display_, 1, 1, 0);
        button_(display_, 1, 0, 0);
        flush_(display_);
    }

    static constexpr unsigned long kTab = 0xff09;
    static constexpr unsigned long kReturn = 0xff0d;
    static constexpr unsigned long kSpace = 0x20;
    static constexpr unsigned long kHome = 0xff50;
    static constexpr unsigned long kBackSpace = 0xff08;
    static constexpr unsigned long kEscape = 0xff1b;
    static constexpr unsigned long kInsert = 0xff63;
    static constexpr unsigned long kF2 = 0xffbf;

private:
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
    using Flush = int (*)(void*);
    using FakeKey = int (*)(void*, unsigned int, int, unsigned long);
    using FakeMotion = int (*)(void*, int, int, int, unsigned long);
    using FakeButton = int (*)(void*, unsigned int, int, unsigned long);

    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* display_ = nullptr;
    OpenDisplay open_ = nullptr;
    CloseDisplay close_ = nullptr;
    KeysymToKeycode keycode_ = nullptr;
    Flush flush_ = nullptr;
    FakeKey fake_ = nullptr;
    FakeMotion motion_ = nullptr;
    FakeButton button_ = nullptr;
};
