/*
 * Starts picom as a child tied to the test's life and asks the server whether it composites, which
 * it does when the screen-0 compositing selection has an owner. Kill reaps the child and resets
 * pid, so the destructor calling it again does nothing. Darkened and PaintDesktop give tests known
 * colours: PaintDesktop sets the root background and the root pixmap properties that a compositor
 * reads as the desktop.
 */
#include "Compositor.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace zyntest {

Compositor::Compositor(const std::string& display, Display* d) : d(d), selection(XInternAtom(d, "_NET_WM_CM_S0", False))
{
    const pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The child may have been orphaned before prctl applied; it ends rather than outlive the
        // test.
        if (getppid() != parent)
            _exit(125);
        setenv("DISPLAY", display.c_str(), 1);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        // An empty config file keeps any user configuration out of the run.
        execlp("picom", "picom", "--backend", "xrender", "--config", "/dev/null", static_cast<char*>(nullptr));
        _exit(127);
    }
}

bool Compositor::Owns() const { return XGetSelectionOwner(d, selection) != None; }

void Compositor::Kill()
{
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

uint32_t Darkened(uint32_t rgb, int alpha)
{
    uint32_t out = 0;
    for (int shift : {0, 8, 16})
        out |= (((rgb >> shift & 0xFF) * (255 - alpha) + 127) / 255) << shift;
    return out;
}

void PaintDesktop(Display* d, uint32_t colour, const std::vector<std::pair<wxRect, uint32_t>>& areas)
{
    const Window root = DefaultRootWindow(d);
    // One pixel tiles the root when it is one colour; else a picture of the
    // root's size now (RandR may have changed it since the connection opened).
    Window unused = 0;
    int x = 0, y = 0;
    unsigned width = 1, height = 1, border = 0, depth = 0;
    XGetGeometry(d, root, &unused, &x, &y, &width, &height, &border, &depth);
    // With no areas, a 1x1 pixmap of the colour tiles the root. The size from XGetGeometry only
    // matters for drawing areas.
    if (areas.empty())
        width = height = 1;
    const Pixmap pixmap = XCreatePixmap(d, root, width, height, depth);
    const GC gc = XCreateGC(d, pixmap, 0, nullptr);
    XSetForeground(d, gc, colour);
    XFillRectangle(d, pixmap, gc, 0, 0, width, height);
    for (const auto& [area, rgb] : areas) {
        XSetForeground(d, gc, rgb);
        XFillRectangle(d, pixmap, gc, area.x, area.y, static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
    }
    XFreeGC(d, gc);
    for (const char* name : {"_XROOTPMAP_ID", "_XSETROOT_ID"})
        XChangeProperty(d, root, XInternAtom(d, name, False), XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pixmap), 1);
    XSetWindowBackgroundPixmap(d, root, pixmap);
    XClearWindow(d, root);
    // The sync makes the painting reach the server before the test goes on to look for it.
    XSync(d, False);
}

} // namespace zyntest
