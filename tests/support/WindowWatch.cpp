/*
 * Watches one X window through a display connection the watch opens for itself, apart from the
 * toolkit's. The constructor asks the server for the window's structure and property events and
 * makes a damage object that reports raw rectangles. Events then syncs and drains that connection,
 * adding each event it knows to a list that only grows, so every call returns the whole history so
 * far. Cardinal and Pixel ask the server directly on the same connection. MarkOnToolkitConnection
 * changes a property through the toolkit's connection, and EventsAfter cuts a history just after
 * such a mark.
 */
#include "WindowWatch.h"

#include "DisplayWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>

#include <wx/utils.h>

namespace zyntest {
namespace {

// The header keeps the display as void* so that it needs no Xlib include; this casts it back.
Display* D(void* d) { return static_cast<Display*>(d); }

} // namespace

WindowWatch::WindowWatch(unsigned long window) : display(XOpenDisplay(nullptr)), xid(window)
{
    Display* d = D(display);
    int error = 0;
    // Without a display, with window 0 or on a server without the damage extension, damage stays 0
    // and IsOk is false; Events, Cardinal and Pixel still run and give no events, -1 and
    // 0xFFFFFFFF.
    if (!d || !xid || !XDamageQueryExtension(d, &damageBase, &error))
        return;
    XSelectInput(d, xid, StructureNotifyMask | PropertyChangeMask);
    damage = XDamageCreate(d, xid, XDamageReportRawRectangles);
    // The sync makes the event selection and the damage object exist at the server before the
    // constructor returns, so nothing done to the window after construction is missed.
    XSync(d, False);
}

WindowWatch::~WindowWatch()
{
    if (display)
        XCloseDisplay(D(display));
}

std::vector<std::string> WindowWatch::Events()
{
    Display* d = D(display);
    if (!d)
        return events;
    // Syncing first brings in every event the server made for requests sent so far; without it a
    // late event would only show up on the next call.
    XSync(d, False);
    while (XPending(d)) {
        XEvent ev;
        XNextEvent(d, &ev);
        if (ev.type == MapNotify) {
            events.push_back("map");
        } else if (ev.type == UnmapNotify) {
            events.push_back("unmap");
        } else if (ev.type == PropertyNotify) {
            // Property changes are recorded by the atom's name, which is how MarkName is found in
            // the list.
            char* name = XGetAtomName(d, ev.xproperty.atom);
            events.push_back(name ? name : "?");
            if (name)
                XFree(name);
        } else if (ev.type == damageBase + XDamageNotify) {
            events.push_back("damage");
        }
    }
    return events;
}

long WindowWatch::Cardinal(const std::string& property)
{
    Display* d = D(display);
    unsigned long value = 0;
    // Gives -1 when there is no display or when Property32 reports failure.
    return d && Property32(d, xid, property.c_str(), XA_CARDINAL, value) ? static_cast<long>(value) : -1;
}

uint32_t WindowWatch::Pixel(int x, int y)
{
    Display* d = D(display);
    // Reads a 1x1 image at (x, y) of the window.
    XImage* image = d ? XGetImage(d, xid, x, y, 1, 1, AllPlanes, ZPixmap) : nullptr;
    if (!image)
        return 0xFFFFFFFF;
    // Keeps the low 24 bits: a pixel of 0xFF336699 gives 0x336699.
    const uint32_t value = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return value;
}

void MarkOnToolkitConnection(unsigned long window)
{
    Display* d = wxGetX11Display();
    const unsigned long value = 1;
    // The value carries no meaning; the watch sees the mark as a change of the property named
    // MarkName.
    XChangeProperty(d, window, XInternAtom(d, MarkName.c_str(), False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    // XFlush sends the request without waiting for a reply; the watch's own sync is what later
    // waits for the server.
    XFlush(d);
}

std::vector<std::string> EventsAfter(const std::vector<std::string>& events, const std::string& what)
{
    const auto at = std::find(events.begin(), events.end(), what);
    // For {"damage", MarkName, "map"} and what = MarkName this gives {"map"}; with no such entry
    // it gives the whole list.
    return {at == events.end() ? events.begin() : at + 1, events.end()};
}

} // namespace zyntest
