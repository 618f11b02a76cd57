// The real program watched from another X client, as a user's session sees it:
// its event loop, the windows it maps, and the screen the compositor paints.
//
// The event loop: GDK answers a window manager's ping (_NET_WM_PING, sent to
// any window of the program) as soon as its loop reads it, without the
// program's own code. A ping sent while the loop is busy waits until the turn
// in hand ends, so with a ping every half millisecond the longest wait for an
// answer is the longest turn (to half a millisecond).
//
// The windows: every map of a child of the root window after a start mark,
// with the window's name, place and opacity (_NET_WM_WINDOW_OPACITY); an item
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
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zynbench {

class ProgramWatch {
public:
    using Clock = std::chrono::steady_clock;
    using Time = Clock::time_point;
    // Which windows count as the items looked for: by name, place and size.
    using ItemTest = std::function<bool(const std::string& name, const XWindowAttributes& attrs)>;

    static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

    bool Open()
    {
        d = XOpenDisplay(nullptr);
        int error = 0;
        if (!d || !XDamageQueryExtension(d, &damageEvent, &error))
            return false;
        root = DefaultRootWindow(d);
        screenWidth = DisplayWidth(d, DefaultScreen(d));
        protocols = XInternAtom(d, "WM_PROTOCOLS", False);
        ping = XInternAtom(d, "_NET_WM_PING", False);
        opacity = XInternAtom(d, "_NET_WM_WINDOW_OPACITY", False);
        XSelectInput(d, root, SubstructureNotifyMask);
        damage = XDamageCreate(d, root, XDamageReportNonEmpty);
        XSync(d, False);
        return true;
    }
    ~ProgramWatch()
    {
        if (d)
            XCloseDisplay(d);
    }
    ProgramWatch() = default;
    ProgramWatch(const ProgramWatch&) = delete;
    ProgramWatch& operator=(const ProgramWatch&) = delete;

    Display* Connection() const { return d; }

    // The program's launcher window, the one the pings go to; false when none is there.
    bool FindLauncher()
    {
        target = 0;
        Window r = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, root, &r, &parent, &children, &count))
            return false;
        // The instance token's window has the same name, but no class: GDK's windows have one.
        for (unsigned i = 0; i < count && !target; ++i) {
            XClassHint hint{};
            if (Name(children[i]) == "Zyn Utils - Launcher" && XGetClassHint(d, children[i], &hint)) {
                target = children[i];
                XFree(hint.res_name);
                XFree(hint.res_class);
            }
        }
        if (children)
            XFree(children);
        return target != 0;
    }

    // From now on: maps of windows that pass isItem are looked for, the longest
    // wait for a ping answer and the last slow one are taken afresh.
    void Mark(ItemTest isItem)
    {
        Drain();
        itemTest = std::move(isItem);
        mark = Clock::now();
        longest = 0;
        lastSlowEnd = mark;
        itemShownAt = itemOnScreenAt = Time();
        lastDamage = mark;
        watched.clear();
    }

    // Runs until done() holds or limitMs passed: pings every half millisecond,
    // reads what the server sends. done is asked after every event and ping.
    void Run(const std::function<bool()>& done, int limitMs)
    {
        const Time end = Clock::now() + std::chrono::milliseconds(limitMs);
        Time nextPing = Clock::now();
        while (!done() && Clock::now() < end) {
            const Time now = Clock::now();
            if (target && now >= nextPing) {
                SendPing(now);
                nextPing = now + std::chrono::microseconds(500);
            }
            while (XPending(d)) {
                XEvent ev;
                XNextEvent(d, &ev);
                Take(ev);
            }
            const int wait = target ? 1 : 5;
            pollfd fd{ConnectionNumber(d), POLLIN, 0};
            poll(&fd, 1, std::max(0, std::min(wait, static_cast<int>(Ms(end - Clock::now())))));
        }
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            Take(ev);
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

    // Runs until no ping has waited longer than slowMs for quietMs, at most
    // limitMs; the end of the last turn over slowMs, or the mark when none was.
    Time RunUntilLoopQuiet(double slowMs, int quietMs, int limitMs)
    {
        slowLimit = slowMs;
        Run([&] { return Ms(Clock::now() - std::max(lastSlowEnd, mark)) >= quietMs && pending.empty(); }, limitMs);
        slowLimit = 1e9;
        return lastSlowEnd;
    }

    // Runs until an item is on screen, at most limitMs.
    void RunUntilItemOnScreen(int limitMs)
    {
        Run([&] { return itemOnScreenAt != Time(); }, limitMs);
    }

    // The longest wait for a ping answer since the mark, in ms.
    double Longest() const { return longest; }
    // ms from the mark until an item was on screen; negative when none was.
    double ItemOnScreenMs() const { return itemOnScreenAt == Time() ? -1 : Ms(itemOnScreenAt - mark); }
    Time MarkTime() const { return mark; }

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

    void SendPing(Time now)
    {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = target;
        ev.xclient.message_type = protocols;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = static_cast<long>(ping);
        ev.xclient.data.l[1] = ++pingSerial;
        ev.xclient.data.l[2] = static_cast<long>(target);
        pending[pingSerial] = now;
        XSendEvent(d, target, False, NoEventMask, &ev);
        XFlush(d);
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
        if (ev.type == ClientMessage && ev.xclient.message_type == protocols &&
            static_cast<Atom>(ev.xclient.data.l[0]) == ping) {
            const auto it = pending.find(ev.xclient.data.l[1]);
            if (it == pending.end())
                return;
            if (it->second >= mark) {
                const double waited = Ms(now - it->second);
                longest = std::max(longest, waited);
                if (waited > slowLimit)
                    lastSlowEnd = now;
            }
            pending.erase(pending.begin(), std::next(it)); // answers come in order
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
    Window target = 0;
    int screenWidth = 0;
    Atom protocols = 0, ping = 0, opacity = 0;
    Damage damage = 0;
    int damageEvent = 0;

    long pingSerial = 0;
    std::map<long, Time> pending;
    Time mark;
    double longest = 0;
    double slowLimit = 1e9;
    Time lastSlowEnd;
    Time lastDamage;
    ItemTest itemTest;
    std::set<Window> watched;
    Time itemShownAt, itemOnScreenAt;
};

} // namespace zynbench
