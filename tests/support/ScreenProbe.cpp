/*
 * Reads what the X server holds through a connection of the probe's own, opened in the constructor
 * and closed in the destructor, so its requests are not ordered with the toolkit's. Pixels come
 * from the root window. Stacking comes from the root's children, which XQueryTree lists bottom
 * first, so a later index means higher. Focus is found by climbing parents from the input focus. A
 * wx window reaches its X window through its GTK widget's GdkWindow, and an XID of 0 makes the
 * queries that check it answer false or empty. Clicks go through a separate XClient, made on the
 * first Click. The free functions read one GTK widget's state, or change the toolkit's
 * double-click time and put it back.
 */
#include "ScreenProbe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtk/gtk.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <cstdlib>

#include <wx/window.h>

#include "DisplayWindows.h"
#include "TestSupport.h"
#include "XClient.h"

namespace zyntest {
namespace {

// The header holds the connection as a void*, and each method casts it back through this.
Display* D(void* d) { return static_cast<Display*>(d); }

// Gives 0 for a null window, for one without a widget, or for one whose widget has no GdkWindow
// yet because it is not realized.
Window XidOf(const wxWindow* window)
{
    GtkWidget* widget = window ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
    GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
    return gdk ? GDK_WINDOW_XID(gdk) : 0;
}

} // namespace

DoubleClickTime::DoubleClickTime(int ms)
{
    // Reads the default GtkSettings' value before changing it, so the destructor can put that
    // value back.
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &previous, nullptr);
    g_object_set(gtk_settings_get_default(), "gtk-double-click-time", ms, nullptr);
}

DoubleClickTime::~DoubleClickTime() { g_object_set(gtk_settings_get_default(), "gtk-double-click-time", previous, nullptr); }

wxString ExpanderLabel(const wxWindow* window)
{
    GtkWidget* widget = window ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
    // The native handle of any other window is some other widget type, so the type is checked
    // before the expander cast.
    if (!widget || !GTK_IS_EXPANDER(widget))
        return wxString();
    const char* label = gtk_expander_get_label(GTK_EXPANDER(widget));
    return label ? wxString::FromUTF8(label) : wxString();
}

wxString FileChooserFilterName(const wxWindow* window)
{
    GtkWidget* widget = window ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
    if (!widget || !GTK_IS_FILE_CHOOSER(widget))
        return wxString();
    GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(widget));
    const char* name = filter ? gtk_file_filter_get_name(filter) : nullptr;
    return name ? wxString::FromUTF8(name) : wxString();
}

ScreenProbe::ScreenProbe() : display(XOpenDisplay(nullptr)) {}

ScreenProbe::~ScreenProbe()
{
    if (display)
        XCloseDisplay(D(display));
}

uint32_t ScreenProbe::Pixel(int x, int y)
{
    Display* d = D(display);
    // Reads a 1x1 image. 0xFFFFFFFF on failure lies outside the 0x00RRGGBB range, so it never
    // equals a colour read from the screen.
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0xFFFFFFFF;
    const uint32_t value = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return value;
}

std::vector<uint32_t> ScreenProbe::Pixels(int x, int y, int width, int height)
{
    Display* d = D(display);
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    std::vector<uint32_t> out;
    if (!image)
        return out;
    // The count is computed in size_t, so width times height cannot overflow int. For example, a
    // 3x2 area gives six values, with row 0's three first.
    out.reserve(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            out.push_back(static_cast<uint32_t>(XGetPixel(image, col, row)) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
}

void ScreenProbe::Click(int x, int y)
{
    // Made only on the first click and kept until the probe is destroyed.
    if (!input)
        input = std::make_unique<XClient>();
    input->MoveTo(x, y);
    input->Button(1, true);
    input->Button(1, false);
    // Syncs the XClient's connection, not the probe's, so the press and release have reached the
    // server before Click returns.
    XSync(**input, False);
}

bool ScreenProbe::WindowManagerSync()
{
    Display* d = D(display);
    const Window root = DefaultRootWindow(d);
    const Window w = XCreateSimpleWindow(d, root, 0, 0, 10, 10, 0, 0, 0);
    const Atom request = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = request;
    e.xclient.format = 32;
    // Sent to the root with the substructure masks, so the window manager, which selects them,
    // receives the request for the never-mapped window w.
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
    // The answer is _NET_FRAME_EXTENTS set on w as four CARDINALs. With no window manager nothing
    // sets it, and WaitUntil runs out its timeout and gives false.
    const bool answered = WaitUntil([&] {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool set = XGetWindowProperty(d, w, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                                            &data) == Success &&
                         type == XA_CARDINAL && count == 4;
        if (data)
            XFree(data);
        return set;
    });
    // The probe window is destroyed whether or not an answer came.
    XDestroyWindow(d, w);
    XSync(d, False);
    return answered;
}

unsigned long ScreenProbe::TopLevelOf(const wxWindow* window)
{
    return TopLevelWindow(D(display), XidOf(window));
}

bool ScreenProbe::IsOnScreen(const wxWindow* window)
{
    XWindowAttributes attrs;
    const Window xid = XidOf(window);
    return xid && XGetWindowAttributes(D(display), xid, &attrs) && attrs.map_state == IsViewable;
}

std::vector<unsigned long> ScreenProbe::StackingOrder()
{
    Display* d = D(display);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<unsigned long> order;
    // The root's children come bottom first. A failed query leaves the list empty.
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        order.assign(children, children + count);
        XFree(children);
    }
    return order;
}

unsigned long ScreenProbe::MapForeignWindow(int x, int y, int width, int height, bool desktop)
{
    Display* d = D(display);
    XSetWindowAttributes attrs{};
    attrs.event_mask = StructureNotifyMask;
    attrs.background_pixel = 0xFFFFFF;
    const Window w = XCreateWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWEventMask | CWBackPixel, &attrs);
    if (desktop) {
        const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
        XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&type), 1);
    }
    XMapWindow(d, w);
    XEvent ev;
    // With a window manager the map request is redirected, so this window's MapNotify, delivered
    // through StructureNotifyMask, arrives only once the manager has mapped it. Other events read
    // on this connection are dropped.
    do
        XNextEvent(d, &ev);
    while (ev.type != MapNotify || ev.xmap.window != w);
    XSync(d, False);
    return w;
}

void ScreenProbe::DestroyForeignWindow(unsigned long window)
{
    XDestroyWindow(D(display), window);
    XSync(D(display), False);
}

bool ScreenProbe::IsAboveWindow(const wxWindow* window, unsigned long other)
{
    const Window xid = TopLevelWindow(D(display), other); // its frame
    const unsigned long mine = TopLevelOf(window);
    const std::vector<unsigned long> order = StackingOrder();
    const auto im = std::find(order.begin(), order.end(), mine), io = std::find(order.begin(), order.end(), xid);
    // False when either window is not among the root's children, or when the wx window has no top
    // level.
    return mine && im != order.end() && io != order.end() && im > io;
}

bool ScreenProbe::IsAbove(const wxWindow* a, const wxWindow* b)
{
    const unsigned long ta = TopLevelOf(a), tb = TopLevelOf(b);
    const std::vector<unsigned long> order = StackingOrder(); // bottom first
    const auto ia = std::find(order.begin(), order.end(), ta), ib = std::find(order.begin(), order.end(), tb);
    return ta && tb && ia != order.end() && ib != order.end() && ia > ib;
}

bool ScreenProbe::HasFocus(const wxWindow* window)
{
    Display* d = D(display);
    Window focus = 0, root = 0, parent = 0, *children = nullptr;
    int revert = 0;
    unsigned count = 0;
    XGetInputFocus(d, &focus, &revert);
    const Window mine = XidOf(window);
    // None (0) and PointerRoot (1) are not windows, so the climb stops on them. A parent equal to
    // the root ends it with 0. Focus on a descendant of the window therefore climbs up to the
    // window's XID, and focus in another top level does not.
    while (focus > PointerRoot && focus != mine && XQueryTree(d, focus, &root, &parent, &children, &count)) {
        if (children)
            XFree(children);
        focus = parent == root ? 0 : parent;
    }
    return mine && focus == mine;
}

bool ScreenProbe::Geometry(const wxWindow* window, int& x, int& y, int& width, int& height)
{
    Display* d = D(display);
    const Window xid = XidOf(window);
    Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    // XGetGeometry gives the size and fails for a window that is gone. Its position is relative to
    // the parent, so it is not used.
    if (!xid || !XGetGeometry(d, xid, &root, &wx, &wy, &w, &h, &border, &depth))
        return false;
    // Maps the window's origin into root coordinates. For example, a client window at (5,30)
    // inside a frame at (100,100) gives (105,130). The border is not counted.
    XTranslateCoordinates(d, xid, root, 0, 0, &x, &y, &child);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

wxRect ScreenProbe::Geometry(const wxWindow* window)
{
    int x = 0, y = 0, width = 0, height = 0;
    return Geometry(window, x, y, width, height) ? wxRect(x, y, width, height) : wxRect();
}

bool NearRgb(uint32_t a, uint32_t b, int tolerance)
{
    // Compares blue, green and red at shifts 0, 8 and 16, and ignores the bits above 24. For
    // example, 0x102030 and 0x132030 differ by 3 in red, which is near with tolerance 3 but not
    // with 2.
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

} // namespace zyntest
