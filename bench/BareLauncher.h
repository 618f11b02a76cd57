// A bare X client that plays the first steps of the launcher's open and
// nothing else, as a floor for the key -> first item figures: on Ctrl+Alt+Z it
// maps a full-screen black window whose opacity then rises one step per
// 16.7 ms tick (the backdrop's fade), and with the first tick maps the item
// windows, 60 x 60 at the root column's place, all at full opacity; the next
// press unmaps everything. The shows alternate between one item window (the
// default menu's first step: the one item entering the view) and six (the
// first step of a column that ends its slide at once: the whole view). It runs
// in a child process with its own connection, so the bench watches it as it
// watches the program.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace zynbench {

class BareLauncher {
public:
    static constexpr int FewItems = 1, ManyItems = 6;

    BareLauncher(int x, int y) : x(x), y(y) {}
    BareLauncher(const BareLauncher&) = delete;
    BareLauncher& operator=(const BareLauncher&) = delete;
    ~BareLauncher()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Starts the client; true once its key grab is in place.
    bool Start()
    {
        int ready[2];
        if (pipe(ready) != 0)
            return false;
        pid = fork();
        if (pid == 0) {
            close(ready[0]);
            _exit(Serve(ready[1]));
        }
        close(ready[1]);
        char byte = 0;
        pollfd fd{ready[0], POLLIN, 0};
        const bool started = pid > 0 && poll(&fd, 1, 10000) == 1 && read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        return started;
    }

    // How many item windows the show after `shows` earlier ones maps.
    static int ItemsOfShow(int shows) { return shows % 2 == 0 ? FewItems : ManyItems; }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int Ticks = 15; // the fade's 250 ms
    static constexpr int ItemSize = 60, ItemStep = 66;

    int Serve(int readyFd)
    {
        Display* d = XOpenDisplay(nullptr);
        if (!d)
            return 1;
        const Window root = DefaultRootWindow(d);
        XVisualInfo info{};
        if (!XMatchVisualInfo(d, DefaultScreen(d), 32, TrueColor, &info))
            return 1;
        const Colormap colormap = XCreateColormap(d, root, info.visual, AllocNone);
        const auto make = [&](int wx, int wy, int w, int h, unsigned long colour) {
            XSetWindowAttributes a{};
            a.override_redirect = True;
            a.colormap = colormap;
            a.background_pixel = colour;
            return XCreateWindow(d, root, wx, wy, static_cast<unsigned>(w), static_cast<unsigned>(h), 0, 32,
                                 InputOutput, info.visual, CWOverrideRedirect | CWColormap | CWBorderPixel | CWBackPixel,
                                 &a);
        };
        const Window backdrop = make(0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)), 0xff000000);
        std::vector<Window> items;
        for (int i = 0; i < ManyItems; ++i)
            items.push_back(make(x, y + i * ItemStep, ItemSize, ItemSize, 0xff3080c0));
        const Atom opacity = XInternAtom(d, "_NET_WM_WINDOW_OPACITY", False);
        const auto setOpacity = [&](Window w, double f) {
            const unsigned long value = static_cast<unsigned long>(f * 0xffffffffu);
            XChangeProperty(d, w, opacity, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&value), 1);
        };
        const KeyCode z = XKeysymToKeycode(d, XK_z);
        for (unsigned lock : {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)})
            XGrabKey(d, z, ControlMask | Mod1Mask | lock, root, False, GrabModeAsync, GrabModeAsync);
        XSync(d, False);
        if (write(readyFd, "r", 1) != 1)
            return 1;
        close(readyFd);

        bool shown = false;
        int shows = 0, tick = 0;
        Clock::time_point start;
        for (;;) {
            int wait = -1;
            if (shown && tick <= Ticks) {
                const auto due = start + std::chrono::microseconds(16667 * tick);
                const auto left = std::chrono::duration_cast<std::chrono::microseconds>(due - Clock::now()).count();
                wait = static_cast<int>((left + 999) / 1000);
                if (left <= 0) {
                    setOpacity(backdrop, 0.05 * (tick + 1));
                    if (tick == 1)
                        for (int i = 0; i < ItemsOfShow(shows - 1); ++i)
                            XMapRaised(d, items[static_cast<size_t>(i)]);
                    XFlush(d);
                    ++tick;
                    continue;
                }
            }
            if (!XPending(d)) {
                pollfd fd{ConnectionNumber(d), POLLIN, 0};
                poll(&fd, 1, wait);
            }
            while (XPending(d)) {
                XEvent ev;
                XNextEvent(d, &ev);
                if (ev.type != KeyPress)
                    continue;
                shown = !shown;
                if (shown) {
                    setOpacity(backdrop, 0.05);
                    XMapRaised(d, backdrop);
                    start = Clock::now();
                    tick = 1;
                    ++shows;
                } else {
                    for (Window w : items)
                        XUnmapWindow(d, w);
                    XUnmapWindow(d, backdrop);
                }
                XFlush(d);
            }
        }
    }

    int x, y;
    pid_t pid = -1;
};

} // namespace zynbench
