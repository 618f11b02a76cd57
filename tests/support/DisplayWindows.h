// The top-level windows of a display as the X server has them, read from
// outside for e2e tests: their stacking order, the themed windows of a
// process, their properties, and the pixels of a window and of the screen.
// Uses a connection of its own.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include <wx/gdicmn.h>

namespace zyntest {

// The root's child that holds window: itself, or its window manager's frame; 0 when gone.
Window TopLevelWindow(Display* d, Window window);
// One 32-bit item of a property of the given type; false when it has none.
bool Property32(Display* d, Window window, const char* property, Atom wanted, unsigned long& value);

class DisplayWindows {
public:
    // The display named (":N"), or the session's.
    explicit DisplayWindows(const std::string& display = "");
    ~DisplayWindows();
    DisplayWindows(const DisplayWindows&) = delete;
    DisplayWindows& operator=(const DisplayWindows&) = delete;

    bool IsOk() const { return d != nullptr; }
    Display* operator*() const { return d; }

    // The root's children, bottom first.
    std::vector<Window> StackingOrder();
    // The root's child that holds window: itself, or its window manager's frame; 0 when gone.
    Window TopLevelOf(Window window);
    // The shown override-redirect children of the root that process pid made (its
    // themed windows), bottom first; not the toolkit's tooltips (the tray icon's
    // shows wherever an earlier step left the pointer).
    std::vector<Window> ThemedWindows(pid_t pid);
    // The root's children that process pid made, shown or not, bottom first.
    std::vector<Window> WindowsOf(pid_t pid);
    // How many windows the X connections of process pid hold on the server,
    // shown or not, top-level or inside another (X-Resource extension); -1
    // when the server cannot tell.
    int WindowCount(pid_t pid);
    // The process that made window (its _NET_WM_PID); 0 when it names none or is gone.
    pid_t ProcessOf(Window window);
    // Whether window has the property, of any type and length; false when it is gone.
    bool HasProperty(Window window, const char* property);
    // A 32-bit CARDINAL property of window; fallback when it has none.
    unsigned long Cardinal(Window window, const char* property, unsigned long fallback);
    // The window's _NET_WM_WINDOW_TYPE atom name; empty when it has none.
    std::string WindowType(Window window);
    // The window's id, title and place, for a failure's message.
    std::string Describe(Window window);

    // Pixels of a rectangle in root coordinates, row by row.
    struct Image {
        int x = 0, y = 0, width = 0, height = 0;
        std::vector<uint32_t> pixels;
        uint32_t At(int rootX, int rootY) const { return pixels[static_cast<size_t>(rootY - y) * width + (rootX - x)]; }
        bool Contains(int rootX, int rootY) const
        {
            return rootX >= x && rootY >= y && rootX < x + width && rootY < y + height;
        }
    };
    // What the window holds (0xAARRGGBB, premultiplied, for a 32-bit window;
    // 0x00RRGGBB for others), placed where it stands; false when it is gone.
    bool WindowImage(Window window, Image& image);
    // What the screen shows there, 0x00RRGGBB.
    bool ScreenImage(int x, int y, int width, int height, Image& image);
    // What the screen shows at p, 0x00RRGGBB; 0xFFFFFFFF when it cannot be read.
    uint32_t Pixel(const wxPoint& p);

private:
    Display* d;
};

} // namespace zyntest
