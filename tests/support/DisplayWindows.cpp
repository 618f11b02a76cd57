/*
 * Wraps one X connection for asking about other clients' windows: which process made a window
 * (_NET_WM_PID), its type and properties, how many windows a process holds by the X-Resource
 * extension, and the pixels a window or screen area shows. Calls that touch windows which may
 * vanish run under QuietErrors. Property32 is the shared reader of single 32-bit properties behind
 * Cardinal and WindowType.
 */
#include "DisplayWindows.h"

#include <X11/Xatom.h>
#include <X11/extensions/XRes.h>
#include <X11/Xutil.h>

namespace zyntest {
namespace {

// Windows of other clients come and go while they are asked: the errors about
// those are expected. Xlib's handler is process-wide: it is put back at once.
class QuietErrors {
public:
    explicit QuietErrors(Display* d) : d(d)
    {
        // Syncing first makes errors from earlier requests reach the previous handler, not the
        // silent one.
        XSync(d, False);
        previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~QuietErrors()
    {
        // Syncing before restoring makes every error from requests made in this scope arrive while
        // errors are still silenced.
        XSync(d, False);
        XSetErrorHandler(previous);
    }

private:
    Display* d;
    XErrorHandler previous = nullptr;
};

bool ReadImage(Display* d, Drawable drawable, int x, int y, int width, int height, uint32_t mask,
               DisplayWindows::Image& image)
{
    // A zero or negative size fails without any request to the server.
    if (width <= 0 || height <= 0)
        return false;
    XImage* got = XGetImage(d, drawable, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!got)
        return false;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            image.pixels[static_cast<size_t>(row) * width + col] = static_cast<uint32_t>(XGetPixel(got, col, row)) & mask;
    XDestroyImage(got);
    return true;
}

} // namespace

// Walks up through parents until the parent is the root, so a client window inside a window
// manager's frame yields the frame. It gives 0 for window 0 or when XQueryTree fails, for example
// for a window that is gone.
Window TopLevelWindow(Display* d, Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    while (window && XQueryTree(d, window, &root, &parent, &children, &count)) {
        if (children)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
    return 0;
}

DisplayWindows::DisplayWindows(const std::string& display)
    : d(XOpenDisplay(display.empty() ? nullptr : display.c_str()))
{
}

DisplayWindows::~DisplayWindows()
{
    if (d)
        XCloseDisplay(d);
}

std::vector<Window> DisplayWindows::StackingOrder()
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<Window> order;
    // XQueryTree lists the root's children from bottom to top, so the vector keeps that stacking
    // order.
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) && children) {
        order.assign(children, children + count);
        XFree(children);
    }
    return order;
}

Window DisplayWindows::TopLevelOf(Window window)
{
    QuietErrors quiet(d);
    return TopLevelWindow(d, window);
}

std::vector<Window> DisplayWindows::ThemedWindows(pid_t pid)
{
    std::vector<Window> themed;
    const std::vector<Window> order = StackingOrder();
    QuietErrors quiet(d);
    for (Window w : order) {
        XWindowAttributes attrs{};
        // Windows without _NET_WM_PID read as 0 and so never match a running pid.
        if (XGetWindowAttributes(d, w, &attrs) && attrs.override_redirect && attrs.map_state == IsViewable &&
            Cardinal(w, "_NET_WM_PID", 0) == static_cast<unsigned long>(pid) &&
            WindowType(w) != "_NET_WM_WINDOW_TYPE_TOOLTIP")
            themed.push_back(w);
    }
    return themed;
}

std::vector<Window> DisplayWindows::WindowsOf(pid_t pid)
{
    std::vector<Window> made;
    for (Window w : StackingOrder())
        if (ProcessOf(w) == pid)
            made.push_back(w);
    return made;
}

int DisplayWindows::WindowCount(pid_t pid)
{
    int eventBase = 0, errorBase = 0;
    // -1 tells the caller the count is unknown (no extension or a failed query), not that there
    // are no windows.
    if (!XResQueryExtension(d, &eventBase, &errorBase))
        return -1;
    // Client 0 with the PID mask asks for the pid of every client.
    XResClientIdSpec all{0, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* ids = nullptr;
    if (XResQueryClientIds(d, 1, &all, &count, &ids) != Success)
        return -1;
    const Atom windowType = XInternAtom(d, "WINDOW", False);
    int windows = 0;
    for (long i = 0; i < count; ++i) {
        // Clients whose pid the server could not learn never match.
        if (XResGetClientPid(&ids[i]) != pid)
            continue;
        int types = 0;
        XResType* held = nullptr;
        // Any resource id of a client names that client.
        if (!XResQueryClientResources(d, ids[i].spec.client, &types, &held))
            continue;
        for (int t = 0; t < types; ++t)
            if (held[t].resource_type == windowType)
                windows += static_cast<int>(held[t].count);
        XFree(held);
    }
    XResClientIdsDestroy(count, ids);
    return windows;
}

pid_t DisplayWindows::ProcessOf(Window window)
{
    QuietErrors quiet(d);
    return static_cast<pid_t>(Cardinal(window, "_NET_WM_PID", 0));
}

bool DisplayWindows::HasProperty(Window window, const char* property)
{
    QuietErrors quiet(d);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asking for length 0 reads no data; the returned type alone tells whether the property
    // exists, since it is None when it does not.
    const bool read = XGetWindowProperty(d, window, XInternAtom(d, property, False), 0, 0, False, AnyPropertyType,
                                         &type, &format, &count, &after, &data) == Success;
    if (data)
        XFree(data);
    return read && type != None;
}

bool Property32(Display* d, Window window, const char* property, Atom wanted, unsigned long& value)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Only a single 32-bit item of the wanted type counts. A property of another type comes back
    // without data, so found is false and value keeps what the caller put in it.
    const bool found = XGetWindowProperty(d, window, XInternAtom(d, property, False), 0, 1, False, wanted, &type,
                                          &format, &count, &after, &data) == Success &&
                       data && format == 32 && count == 1;
    if (found)
        value = *reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul; // Xlib may widen it with its sign
    if (data)
        XFree(data);
    return found;
}

std::string DisplayWindows::WindowType(Window window)
{
    unsigned long atom = 0;
    std::string name;
    if (Property32(d, window, "_NET_WM_WINDOW_TYPE", XA_ATOM, atom))
        if (char* text = XGetAtomName(d, static_cast<Atom>(atom))) {
            name = text;
            XFree(text);
        }
    return name;
}

unsigned long DisplayWindows::Cardinal(Window window, const char* property, unsigned long fallback)
{
    unsigned long value = fallback;
    Property32(d, window, property, XA_CARDINAL, value);
    return value;
}

bool DisplayWindows::WindowImage(Window window, Image& image)
{
    QuietErrors quiet(d);
    XWindowAttributes attrs{};
    Window child = 0;
    if (!XGetWindowAttributes(d, window, &attrs) ||
        !XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &image.x, &image.y, &child))
        return false;
    return ReadImage(d, window, 0, 0, attrs.width, attrs.height, attrs.depth == 32 ? 0xFFFFFFFF : 0xFFFFFF, image);
}

bool DisplayWindows::ScreenImage(int x, int y, int width, int height, Image& image)
{
    image.x = x;
    image.y = y;
    return ReadImage(d, DefaultRootWindow(d), x, y, width, height, 0xFFFFFF, image);
}

std::string DisplayWindows::Describe(Window window)
{
    QuietErrors quiet(d); // it may be gone already
    std::string text = std::to_string(window);
    char* name = nullptr;
    if (XFetchName(d, window, &name) && name) {
        text += " \"" + std::string(name) + "\"";
        XFree(name);
    }
    XWindowAttributes attrs{};
    if (const std::string type = WindowType(window); !type.empty())
        text += " " + type;
    if (XGetWindowAttributes(d, window, &attrs))
        text += " " + std::to_string(attrs.width) + "x" + std::to_string(attrs.height) + "+" + std::to_string(attrs.x) +
                "+" + std::to_string(attrs.y) + (attrs.map_state == IsViewable ? " shown" : " not shown");
    return text;
}

uint32_t DisplayWindows::Pixel(const wxPoint& p)
{
    Image image;
    // A 1x1 read is masked to 24 bits, so 0xFFFFFFFF can only mean the read failed.
    return ScreenImage(p.x, p.y, 1, 1, image) ? image.pixels[0] : 0xFFFFFFFF;
}

} // namespace zyntest
