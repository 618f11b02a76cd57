// The compositor ends and comes back while the program runs, on an X server of
// the test's own (no window manager): each time the program's themed windows
// (the desktop widgets, the welcome balloon and its picture) show what that
// screen can show, and the launcher's backdrop darkens the desktop.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <wx/gdicmn.h>

#include "AppRunner.h"
#include "Compositor.h"
#include "DisplayWindows.h"
#include "ScreenProbe.h"
#include "PrivateXServer.h"
#include "XClient.h"

using zyntest::AppRunner;
using zyntest::Darkened;
using zyntest::DisplayWindows;
using zyntest::NearRgb;
using zyntest::WaitUntil;

namespace {

// The desktop's colour, and the screen of the private server.
const uint32_t Desk = 0x3C6E91;
const wxRect ScreenArea(0, 0, 800, 600);

// The image widget's picture: opaque red, then blue at half opacity, then clear, 40 pixels each.
const wxRect Bands(40, 400, 120, 90);
const wxPoint Red(Bands.x + 20, Bands.y + 45);
const wxPoint Clear(Bands.x + 100, Bands.y + 45);
// A spot of the desktop that nothing of the program covers.
const wxPoint Bare(760, 20);

// Every screen pixel that one shown themed window of pid covers alone, against
// what its picture there must show: over the desktop with a compositor; without
// one its colour as it is (no blending) where it is not clear, and the desktop
// where it is clear (cut away, never black). Empty when all match; otherwise
// the count and the first one.
std::string Mismatches(DisplayWindows& display, pid_t pid, bool composited)
{
    std::vector<DisplayWindows::Image> windows;
    for (Window w : display.ThemedWindows(pid)) {
        if (display.Cardinal(w, "_NET_WM_WINDOW_OPACITY", 0xFFFFFFFF) != 0xFFFFFFFF)
            return "a themed window is still fading";
        windows.emplace_back();
        if (!display.WindowImage(w, windows.back()))
            return "a themed window went away";
    }
    DisplayWindows::Image screen;
    if (windows.empty() || !display.ScreenImage(ScreenArea.x, ScreenArea.y, ScreenArea.width, ScreenArea.height, screen))
        return "nothing to compare";
    size_t wrong = 0, clear = 0, translucent = 0;
    std::string first;
    for (int y = 0; y < ScreenArea.height; ++y) {
        for (int x = 0; x < ScreenArea.width; ++x) {
            const DisplayWindows::Image* alone = nullptr;
            int covering = 0;
            for (const DisplayWindows::Image& w : windows)
                if (w.Contains(x, y) && ++covering == 1)
                    alone = &w;
            if (covering != 1)
                continue;
            const uint32_t pixel = alone->At(x, y), alpha = pixel >> 24;
            clear += alpha == 0;
            translucent += alpha > 0 && alpha < 255;
            uint32_t expected = 0;
            if (composited) {
                for (int shift : {0, 8, 16})
                    expected |= std::min<uint32_t>(255, (pixel >> shift & 0xFF) + ((Desk >> shift & 0xFF) * (255 - alpha) + 127) / 255) << shift;
            } else {
                expected = alpha == 0 ? Desk : pixel & 0xFFFFFF;
            }
            if (!NearRgb(screen.At(x, y), expected) && wrong++ == 0) {
                char text[128];
                snprintf(text, sizeof text, "(%d, %d) shows %06x, not %06x (picture %08x)", x, y, screen.At(x, y), expected, pixel);
                first = text;
            }
        }
    }
    if (clear == 0 || translucent == 0)
        return "no clear or no translucent pixel to compare";
    return wrong == 0 ? "" : std::to_string(wrong) + " pixels differ; " + first;
}

// The launcher's backdrop: the program's shown themed window as large as the screen.
Window Backdrop(DisplayWindows& display, pid_t pid)
{
    for (Window w : display.ThemedWindows(pid)) {
        DisplayWindows::Image image;
        XWindowAttributes attrs{};
        if (XGetWindowAttributes(*display, w, &attrs) && attrs.width == ScreenArea.width && attrs.height == ScreenArea.height)
            return w;
    }
    return 0;
}

} // namespace

TEST(Compositor, ItsDepartureAndReturnAreFollowed)
{
    const zyntest::PrivateXServer server;
    ASSERT_FALSE(server.display.empty());
    DisplayWindows display(server.display);
    ASSERT_TRUE(display.IsOk());
    zyntest::PaintDesktop(*display, Desk);
    auto compositor = std::make_unique<zyntest::Compositor>(server.display, *display);
    ASSERT_TRUE(WaitUntil([&] { return compositor->Owns(); }));

    AppRunner app;
    const std::string picture = app.PathOf("bands.png");
    zyntest::Shell("convert -size 120x90 xc:none -fill 'rgba(255,0,0,1)' -draw 'rectangle 0,0 39,89' "
                   "-fill 'rgba(0,0,255,0.5)' -draw 'rectangle 40,0 79,89' 'PNG32:" + picture + "'");
    app.WriteCore(AppRunner::QuietVerboseCatalogs(
        {{"Appearance/ShowSplash", "1"}, {"Appearance/LaunchType", "1"}, {"Plugin/HPPosX", "20"},
         {"Plugin/HPPosY", "20"}, {"Plugin/MonitorPosX", "700"}, {"Plugin/MonitorPosY", "500"},
         {"Plugin/ImageWidgetPosX", std::to_string(Bands.x)}, {"Plugin/ImageWidgetPosY", std::to_string(Bands.y)},
         {"Plugin/ImageWidgetPath", picture}, {"Hotkey/Enable", "1"}, {"Hotkey/HotkeyType", "3"},
         {"Hotkey/HotkeyChar", "Z"}}));
    const pid_t pid = app.Start({"DISPLAY=" + server.display});
    ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output();
    zyntest::XClient input(server.display);
    ASSERT_TRUE(input);
    const auto toggleLauncher = [&] { input.Chord({XK_Control_L, XK_Alt_L}, XK_z); };
    const auto shot = [&](const std::string& name) { zyntest::ScreenshotOf(ScreenArea, name, server.display); };
    std::string why;

    // Translucent, to begin with.
    EXPECT_TRUE(WaitUntil([&] { return (why = Mismatches(display, pid, true)).empty(); }, 10000)) << why;

    // The compositor ends: what is clear shows the desktop, not black.
    compositor->Kill();
    ASSERT_TRUE(WaitUntil([&] { return !compositor->Owns(); }));
    EXPECT_TRUE(WaitUntil([&] { return (why = Mismatches(display, pid, false)).empty(); }, 10000)) << why;
    shot("compositor-gone.png");

    // The launcher then shows the screen of before its open, darkened: the widgets in it too.
    toggleLauncher();
    EXPECT_TRUE(WaitUntil([&] {
        return Backdrop(display, pid) && NearRgb(display.Pixel(Bare), Darkened(Desk, 150)) &&
               NearRgb(display.Pixel(Red), Darkened(0xFF0000, 150)) && NearRgb(display.Pixel(Clear), Darkened(Desk, 150));
    })) << std::hex << display.Pixel(Bare) << " " << display.Pixel(Red) << " " << display.Pixel(Clear);
    shot("launcher-without-compositor.png");
    toggleLauncher();
    ASSERT_TRUE(WaitUntil([&] { return !Backdrop(display, pid); }));

    // It comes back: translucent again, and the launcher's backdrop is the translucent black over
    // the desktop, the widgets hidden.
    compositor = std::make_unique<zyntest::Compositor>(server.display, *display);
    ASSERT_TRUE(WaitUntil([&] { return compositor->Owns(); }));
    EXPECT_TRUE(WaitUntil([&] { return (why = Mismatches(display, pid, true)).empty(); }, 10000)) << why;
    shot("compositor-back.png");
    toggleLauncher();
    EXPECT_TRUE(WaitUntil([&] {
        const Window backdrop = Backdrop(display, pid);
        return backdrop && display.Cardinal(backdrop, "_NET_WM_WINDOW_OPACITY", 0) == 150ul * 0x01010101ul &&
               NearRgb(display.Pixel(Bare), Darkened(Desk, 150)) && NearRgb(display.Pixel(Red), Darkened(Desk, 150));
    })) << std::hex << display.Pixel(Bare) << " " << display.Pixel(Red);
    shot("launcher-with-compositor-back.png");
    toggleLauncher();
    EXPECT_TRUE(WaitUntil([&] { return !Backdrop(display, pid); }));
}
