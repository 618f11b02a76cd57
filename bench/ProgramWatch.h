// The real program watched from another X client, as a user's session sees it:
// the windows it maps and the screen the compositor paints, and input through
// XTest. Every map of a child of the root window after a mark is looked at,
// with the window's name, place and opacity (_NET_WM_WINDOW_OPACITY): an item
// is on screen once it is mapped with an opacity above 0 and the compositor
// has painted after that.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>

namespace zynbench {

class ProgramWatch {
public:
    using Clock = std::chrono::steady_clock;
    using Time = Clock::time_point;
    // Which windows count as the items looked for: by name, place and size.
    using ItemTest = std::function<bool(const std::string& name, const XWindowAttributes& attrs)>;

    static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

    ProgramWatch() = default;
    ProgramWatch(const ProgramWatch&) = delete;
    ProgramWatch& operator=(const ProgramWatch&) = delete;
    ~ProgramWatch()
    {
        if (d)
            XCloseDisplay(d);
    }

    bool Open()
    {
        d = XOpenDisplay(nullptr);
        int error = 0;
        if (!d || !XDamageQueryExtension(d, &damageEvent, &error))
            return false;
        root = DefaultRootWindow(d);
        opacity = XInternAtom(d, "_NET_WM_WINDOW_OPACITY", False);
        XSelectInput(d, root, SubstructureNotifyMask);
        damage = XDamageCreate(d, root, XDamageReportNonEmpty);
        XSync(d, False);
        return true;
    }

    Display* Connection() const { return d; }

    // From now on, maps of windows that pass isItem are looked for.
    void Mark(ItemTest isItem)
    {
        Drain();
        itemTest = std::move(isItem);
        mark = Clock::now();
        itemShownAt = itemOnScreenAt = Time();
        watched.clear();
    }
    Time MarkTime() const { return mark; }

    // Reads what the server sends until done() holds or limitMs passed.
    void Run(const std::function<bool()>& done, int limitMs)
    {
        const Time end = Clock::now() + std::chrono::milliseconds(limitMs);
        while (!done() && Clock::now() < end) {
            while (XPending(d)) {
                XEvent ev;
                XNextEvent(d, &ev);
                Take(ev);
            }
            pollfd fd{ConnectionNumber(d), POLLIN, 0};
            poll(&fd, 1, std::max(0, std::min(5, static_cast<int>(Ms(end - Clock::now())))));
        }
    }

    // Runs until the screen has been still for quietMs (no paint) since the call, at most limitMs.
    void RunUntilStill(int quietMs, int limitMs)
    {
        const Time since = Clock::now();
        Run([&] { return Ms(Clock::now() - std::max(lastDamage, since)) >= quietMs; }, limitMs);
    }

    // Runs until the compositor paints, at most limitMs.
    void RunUntilPainted(int limitMs)
    {
        const Time since = Clock::now();
        Run([&] { return lastDamage > since; }, limitMs);
    }

    // Runs until an item is on screen, at most limitMs.
    void RunUntilItemOnScreen(int limitMs)
    {
        Run([&] { return itemOnScreenAt != Time(); }, limitMs);
    }

    // ms from the mark until an item was on screen; negative when none was.
    double ItemOnScreenMs() const { return itemOnScreenAt == Time() ? -1 : Ms(itemOnScreenAt - mark); }
    // ms from the mark until an item was mapped with an opacity above 0, before the compositor painted it.
    double ItemMappedMs() const { return itemShownAt == Time() ? -1 : Ms(itemShownAt - mark); }

    // XTest input of the bench's own.
    void Key(KeySym sym, bool down)
    {
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), down, CurrentTime);
        XFlush(d);
    }
    void Modifiers(bool down)
    {
        Key(XK_Control_L, down);
        Key(XK_Alt_L, down);
        XSync(d, False);
    }
    // Ctrl+Alt+Z, pressed and let go.
    void Chord()
    {
        Modifiers(true);
        Key(XK_z, true);
        Key(XK_z, false);
        Modifiers(false);
    }
    void MovePointer(int x, int y)
    {
        XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
        XSync(d, False);
    }
    void Button(bool down)
    {
        XTestFakeButtonEvent(d, 1, down, CurrentTime);
        XFlush(d);
    }

private:
    std::string Name(Window w)
    {
        char* name = nullptr;
        std::string result;
        if (XFetchName(d, w, &name) && name)
            result = name;
        if (name)
            XFree(name);
        return result;
    }

    // The window's opacity, 255 when it has none set.
    unsigned long Opacity(Window w)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        unsigned long value = 0xFFFFFFFFul;
        if (XGetWindowProperty(d, w, opacity, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
                Success &&
            data) {
            if (format == 32 && count == 1)
                value = *reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul;
            XFree(data);
        }
        return value >> 24;
    }

    void Drain()
    {
        XSync(d, False);
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            Take(ev);
        }
    }

    void Take(const XEvent& ev)
    {
        const Time now = Clock::now();
        if (ev.type == damageEvent + XDamageNotify) {
            XDamageSubtract(d, damage, 0, 0);
            lastDamage = now;
            if (itemShownAt != Time() && itemOnScreenAt == Time())
                itemOnScreenAt = now;
            return;
        }
        if (!itemTest || itemShownAt != Time())
            return;
        if (ev.type == MapNotify && ev.xmap.event == root)
            Consider(ev.xmap.window, now);
        else if (ev.type == PropertyNotify && ev.xproperty.atom == opacity && watched.count(ev.xproperty.window))
            Consider(ev.xproperty.window, now);
    }

    // Takes note of an item that is mapped with an opacity above 0.
    void Consider(Window w, Time now)
    {
        XWindowAttributes attrs{};
        if (!XGetWindowAttributes(d, w, &attrs) || attrs.map_state != IsViewable || !itemTest(Name(w), attrs))
            return;
        if (!watched.count(w)) {
            watched.insert(w);
            XSelectInput(d, w, PropertyChangeMask);
        }
        if (Opacity(w) > 0)
            itemShownAt = now;
    }

    Display* d = nullptr;
    Window root = 0;
    Atom opacity = 0;
    Damage damage = 0;
    int damageEvent = 0;

    Time mark;
    Time lastDamage;
    ItemTest itemTest;
    std::set<Window> watched;
    Time itemShownAt, itemOnScreenAt;
};

} // namespace zynbench
