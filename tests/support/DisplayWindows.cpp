#include "DisplayWindows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace zyntest {
namespace {

// Windows of other clients come and go while they are asked: the errors about
// those are expected. Xlib's handler is process-wide: it is put back at once.
class QuietErrors {
public:
    explicit QuietErrors(Display* d) : d(d)
    {
        XSync(d, False);
        previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~QuietErrors()
    {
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
        if (XGetWindowAttributes(d, w, &attrs) && attrs.override_redirect && attrs.map_state == IsViewable &&
            Cardinal(w, "_NET_WM_PID", 0) == static_cast<unsigned long>(pid))
            themed.push_back(w);
    }
    return themed;
}

unsigned long DisplayWindows::Cardinal(Window window, const char* property, unsigned long fallback)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long value = fallback;
    if (XGetWindowProperty(d, window, XInternAtom(d, property, False), 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        value = *reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul; // Xlib may widen it with its sign
    if (data)
        XFree(data);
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

} // namespace zyntest
