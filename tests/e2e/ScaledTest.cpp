// The real program on a desktop scaled to 200 % (scripts/session.sh --scale 2,
// the toolkit told by GDK_SCALE or by the desktop's XSETTINGS: the ctest tests
// e2e_scaled and e2e_scaled_xsettings): every window of it at the one scale,
// the backdrop over the whole screen, the menus beside their items, the
// welcome balloon at its picture's size, a widget dragged and kept. And a
// scale the desktop changes while the program runs (a server of the test's
// own, in the plain session: the suite ScaleChange).
#include <gtest/gtest.h>

// Before Xlib, whose macros (None) would clash with their names.
#include "IconItem.h"
#include "InfoPanel.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include <wx/image.h>

#include "AppRunner.h"
#include "DisplayWindows.h"
#include "LauncherPlaces.h"
#include "Monitors.h"
#include "PrivateXServer.h"
#include "ScreenProbe.h"
#include "XClient.h"

using zyntest::AppRunner;
using zyntest::DisplayWindows;
using zyntest::NearRgb;
using zyntest::Places;
using zyntest::Shown;
using zyntest::ThemePicture;
using zyntest::WaitUntil;

namespace {

// The backdrop's default opacity.
const int BackdropAlpha = 150;

wxPoint Centre(const wxRect& r) { return wxPoint(r.x + r.width / 2, r.y + r.height / 2); }

void ClickAt(zyntest::XClient& client, const wxPoint& p)
{
    client.MoveTo(p.x, p.y);
    client.Button(Button1, true);
    client.Button(Button1, false);
}

// Black at the backdrop's opacity over rgb.
uint32_t Darkened(uint32_t rgb)
{
    uint32_t out = 0;
    for (int shift : {0, 8, 16})
        out |= (((rgb >> shift & 0xFF) * (255 - BackdropAlpha) + 127) / 255) << shift;
    return out;
}

// An opaque pixel of the picture, from its three-quarter point back towards its origin.
wxPoint OpaquePoint(const wxImage& picture)
{
    for (int y = picture.GetHeight() * 3 / 4; y >= 0; --y)
        for (int x = picture.GetWidth() * 3 / 4; x >= 0; --x)
            if (picture.HasAlpha() && picture.GetAlpha(x, y) == 255)
                return wxPoint(x, y);
    return wxPoint();
}

// A point of the picture that takes clicks (not clear), from its middle rightwards.
wxPoint ClickablePoint(const wxImage& picture)
{
    const int y = picture.GetHeight() / 2;
    for (int x = picture.GetWidth() / 2; x < picture.GetWidth(); ++x)
        if (picture.HasAlpha() && picture.GetAlpha(x, y) > 0)
            return wxPoint(x, y);
    return wxPoint(picture.GetWidth() / 2, y);
}

uint32_t Rgb(const wxImage& picture, const wxPoint& p)
{
    return static_cast<uint32_t>(picture.GetRed(p.x, p.y)) << 16 | picture.GetGreen(p.x, p.y) << 8 |
           picture.GetBlue(p.x, p.y);
}

// Whether one of pid's shown themed windows stands at area on the server.
bool ThemedWindowAt(DisplayWindows& display, pid_t pid, const wxRect& area)
{
    for (Window w : display.ThemedWindows(pid)) {
        XWindowAttributes attrs{};
        if (XGetWindowAttributes(*display, w, &attrs) && wxRect(attrs.x, attrs.y, attrs.width, attrs.height) == area)
            return true;
    }
    return false;
}

// The value of a key of the catalog "Plugin" in a settings file; -1 when it has none.
long StoredLong(const std::string& core, const std::string& key)
{
    const std::string mark = "<property key=\"" + key + "\" value=\"";
    const size_t at = core.find(mark);
    return at == std::string::npos ? -1 : std::stol(core.substr(at + mark.size()));
}

class Scaled : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(scale, 1) << "runs in a scaled session (scripts/session.sh --scale 2)";
        ASSERT_TRUE(client && display.IsOk() && probe.IsOk());
        menu = app.PathOf("default-launcher.xml");
        std::filesystem::copy_file(app.PathOf("launcher.xml"), menu);
        places = std::make_unique<Places>(*client, menu, app.PathOf("Images/background/alert.png"));
        const wxRect device = zyntest::PrimaryOf(zyntest::MonitorsOf(*display));
        screen = wxRect(device.x / scale, device.y / scale, device.width / scale, device.height / scale);
    }

    // Starts the program with the hot key Ctrl+Alt+Z, the root column at the
    // fixed place, and the settings given; waits until it is ready.
    pid_t Start(AppRunner::Settings settings = {})
    {
        settings.insert(settings.begin(), {{"Hotkey/Enable", "1"},
                                           {"Hotkey/HotkeyType", "3"},
                                           {"Hotkey/HotkeyChar", "Z"},
                                           {"Appearance/LaunchType", "1"}});
        std::filesystem::remove(app.PathOf("Verbose.log"));
        app.WriteCore(AppRunner::QuietVerboseCatalogs(settings));
        const pid_t pid = app.Start();
        EXPECT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output() << app.Log();
        EXPECT_TRUE(Readied()) << app.Log();
        return pid;
    }

    // After its start the program readies the launcher for its first open, the
    // backdrop first, then the root column's items one an idle turn: done when
    // the last root item has its window. An open meanwhile is another case:
    // with picom the backdrop of an open that came before the events of its
    // readying were handled was at times not shown, at any scale.
    bool Readied()
    {
        const std::string last = places->Entries("").back();
        return WaitUntil([&] { return !zyntest::FindWindow(last).empty(); });
    }

    void Hotkey() { client.Chord({XK_Control_L, XK_Alt_L}, XK_z); }

    // Ends the program as the session's end does (it writes its settings) and waits for it.
    void End(pid_t pid)
    {
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        ASSERT_TRUE(WIFEXITED(app.WaitExit(pid))) << app.Output();
    }

    const int scale = zyntest::SessionScale();
    zyntest::XClient client;
    DisplayWindows display;
    zyntest::ScreenProbe probe;
    AppRunner app;
    std::string menu; // a copy of the build's default menu
    std::unique_ptr<Places> places;
    wxRect screen; // the primary monitor, in the program's pixels
};

// The welcome balloon and its picture stand at their pictures' size, centred,
// and the pictures fill their windows.
TEST_F(Scaled, TheWelcomeBalloonAndItsPictureStandAtTheirPicturesSize)
{
    const pid_t pid = Start({{"Appearance/ShowSplash", "1"}});
    const wxImage message = ThemePicture(app.PathOf("Images/background/message.png"));
    const wxImage welcome = ThemePicture(app.PathOf("Images/etc/welcome.png"));
    ASSERT_TRUE(message.IsOk() && welcome.IsOk());
    const wxRect notice(screen.x + (screen.width - welcome.GetWidth()) / 2,
                        screen.y + screen.height / 2 - 2 * welcome.GetHeight(), welcome.GetWidth(),
                        welcome.GetHeight());
    EXPECT_TRUE(places->Rest("Zyn Notification", notice));
    EXPECT_EQ(zyntest::SizeOf("Zyn Message"), message.GetSize() * scale);
    EXPECT_EQ(Shown("Zyn Message").x, (screen.x + (screen.width - message.GetWidth()) / 2) * scale);
    // The welcome picture's pixel near its far corner, on each device pixel of it.
    const wxPoint p = OpaquePoint(welcome);
    const wxPoint at = places->Device(notice.GetPosition() + p);
    const std::vector<uint32_t> expected(static_cast<size_t>(scale * scale), Rgb(welcome, p));
    EXPECT_TRUE(WaitUntil([&] { return probe.Pixels(at.x, at.y, scale, scale) == expected; }))
        << std::hex << probe.Pixel(at.x, at.y) << " instead of " << expected[0];
    zyntest::ScreenshotOf(places->Device(wxRect(notice.x - 60, notice.y - 20, message.GetWidth() + 40, 450)),
                          "scaled/e2e-welcome.png");
    End(pid);
}

// The backdrop darkens the whole screen to its corners; the root column
// stands at the fixed place one step of its items' size apart; a click on an
// item opens its list beside it and its information panel on its other side.
TEST_F(Scaled, TheLauncherCoversTheScreenAndAClickOpensTheListAndThePanelBesideTheItem)
{
    const wxRect device = places->Device(screen);
    const std::vector<wxPoint> corners = {device.GetTopLeft(), device.GetTopRight(), device.GetBottomLeft(),
                                          device.GetBottomRight()};
    std::vector<uint32_t> before;
    for (const wxPoint& c : corners)
        before.push_back(probe.Pixel(c.x, c.y));
    const pid_t pid = Start();
    Hotkey();
    ASSERT_TRUE(places->Root()) << app.Log();
    const bool darkened = WaitUntil([&] {
        for (size_t i = 0; i < corners.size(); ++i)
            if (!NearRgb(probe.Pixel(corners[i].x, corners[i].y), Darkened(before[i]), 3))
                return false;
        return true;
    });
    EXPECT_TRUE(darkened) << std::hex << probe.Pixel(0, 0) << " " << probe.Pixel(device.GetRight(), device.GetBottom());
    zyntest::ScreenshotOf(device, "scaled/e2e-launcher.png");

    ClickAt(client, Centre(places->OnServer("Applications")));
    ASSERT_TRUE(places->List("Applications")) << app.Log();
    const wxRect item = (*places)["Applications"];
    const wxSize panel = ThemePicture(app.PathOf("Images/background/panel.png")).GetSize();
    const wxRect beside(item.x - IconItem::Margin.x - panel.x, item.y + item.height / 2 + InfoPanel::Offset.y,
                        panel.x, panel.y);
    EXPECT_TRUE(WaitUntil([&] { return ThemedWindowAt(display, pid, places->Device(beside)); }))
        << "no information panel at " << zyntest::Describe(places->Device(beside));
    zyntest::ScreenshotOf(places->Device(wxRect(beside.x - 20, beside.y - 20, 900, beside.height + 40)),
                          "scaled/e2e-list-and-panel.png");
    Hotkey();
    EXPECT_TRUE(WaitUntil([&] { return Shown("Zyn Utils - Launcher").IsEmpty(); }));
    End(pid);
}

// After the launcher opened and closed the widgets stand at their places; a
// click on the system monitor opens its panel beside it, the icon keeping its
// size; the HP bar dragged by (200, 200) stands where it was dropped, and the
// next start puts it there again.
TEST_F(Scaled, TheWidgetsKeepTheirPlacesAndADraggedOneIsKeptForTheNextStart)
{
    const wxImage frame = ThemePicture(app.PathOf("Images/etc/hp_bar.png"));
    ASSERT_TRUE(frame.IsOk());
    pid_t pid = Start({{"Plugin/HPPosX", "640"}, {"Plugin/HPPosY", "200"}, {"Plugin/MonitorPosX", "900"},
                       {"Plugin/MonitorPosY", "500"}});
    const wxRect bar(wxPoint(640, 200), frame.GetSize());
    EXPECT_TRUE(places->Rest("HP Bar", bar));
    Hotkey();
    ASSERT_TRUE(places->Root()) << app.Log();
    Hotkey();
    ASSERT_TRUE(WaitUntil([&] { return Shown("Zyn Utils - Launcher").IsEmpty(); }));
    EXPECT_TRUE(places->Rest("HP Bar", bar));

    const wxSize icon = zyntest::SizeOf("System Monitor");
    const wxRect monitor(wxPoint(900, 500), wxSize(icon.x / scale, icon.y / scale));
    ASSERT_TRUE(places->Rest("System Monitor", monitor));
    ClickAt(client, Centre(places->OnServer("System Monitor")));
    const wxSize panel = ThemePicture(app.PathOf("Images/background/panel.png")).GetSize();
    const wxRect beside(monitor.x - IconItem::Margin.x + InfoPanel::Offset.x,
                        monitor.y + monitor.height / 2 + InfoPanel::Offset.y, panel.x, panel.y);
    EXPECT_TRUE(WaitUntil([&] { return ThemedWindowAt(display, pid, places->Device(beside)); }))
        << "no panel at " << zyntest::Describe(places->Device(beside));
    EXPECT_TRUE(ThemedWindowAt(display, pid, places->Device(monitor))) << "the icon changed";
    zyntest::ScreenshotOf(places->Device(beside.Union(monitor)), "scaled/e2e-system-monitor.png");
    ClickAt(client, Centre(places->OnServer("System Monitor")));
    EXPECT_TRUE(WaitUntil([&] { return !ThemedWindowAt(display, pid, places->Device(beside)); }));

    // A quick drag: the whole of it reaches the server before the program reads the press.
    const wxPoint grab = places->Device(bar.GetPosition() + ClickablePoint(frame));
    client.MoveTo(grab.x, grab.y);
    client.Button(Button1, true);
    for (int i = 1; i <= 5; ++i)
        client.MoveTo(grab.x + 40 * scale * i, grab.y + 40 * scale * i);
    client.Button(Button1, false);
    const wxRect dropped(bar.GetPosition() + wxPoint(200, 200), bar.GetSize());
    EXPECT_TRUE(places->Rest("HP Bar", dropped));
    zyntest::ScreenshotOf(places->Device(wxRect(dropped.x - 20, dropped.y - 20, dropped.width + 40, dropped.height + 40)),
                          "scaled/e2e-hp-bar-dropped.png");
    End(pid);
    const std::string core = zyntest::ReadFile(app.PathOf("Configs/Core.xml"));
    EXPECT_EQ(StoredLong(core, "HPPosX"), dropped.x) << core;
    EXPECT_EQ(StoredLong(core, "HPPosY"), dropped.y) << core;

    std::filesystem::remove(app.PathOf("Verbose.log"));
    pid = app.Start();
    ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output() << app.Log();
    EXPECT_TRUE(places->Rest("HP Bar", dropped));
    End(pid);
}

// A program of the test's own on display, with its output to the test's; killed at the end.
class Helper {
public:
    Helper(const std::string& display, const std::vector<std::string>& words)
    {
        pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            std::vector<char*> argv;
            for (const std::string& w : words)
                argv.push_back(const_cast<char*>(w.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Helper()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = -1;
};

// The desktop's settings as a settings daemon publishes them at the scale.
void WriteScale(const std::string& path, int scale)
{
    zyntest::WriteFile(path, "Gdk/WindowScalingFactor " + std::to_string(scale) + "\nGdk/UnscaledDPI 98304\nXft/DPI " +
                                 std::to_string(98304 * scale) + "\n");
}

// The user picks 200 % while the program runs (a server of the test's own:
// Xvfb at 3840x2160 without a compositor, and xsettingsd): the widget that
// stood at (640, 200) stands there at the new scale, its picture doubled on
// the server, and the launcher then covers the screen with its items one
// step of their size apart.
TEST(ScaleChange, TheDesktopsScaleChangedWhileTheProgramRunsIsFollowed)
{
    const zyntest::PrivateXServer server({}, "3840x2160");
    ASSERT_FALSE(server.display.empty());
    DisplayWindows display(server.display);
    ASSERT_TRUE(display.IsOk());
    zyntest::XClient client(server.display);
    ASSERT_TRUE(client);
    zyntest::TempDir dir;
    const std::string settings = dir / "xsettingsd.conf";
    WriteScale(settings, 1);
    Helper xsettingsd(server.display, {"xsettingsd", "--config", settings});
    const std::string waitForSettings = "DISPLAY=" + server.display + " '" ZYN_BIN_DIR "/zyn-xwait' selection _XSETTINGS_S0 10000";
    ASSERT_EQ(system(waitForSettings.c_str()), 0);

    AppRunner app;
    app.WriteCore(AppRunner::QuietVerboseCatalogs({{"Appearance/LaunchType", "1"}, {"Hotkey/Enable", "1"},
                                                   {"Hotkey/HotkeyType", "3"}, {"Hotkey/HotkeyChar", "Z"},
                                                   {"Plugin/HPPosX", "640"}, {"Plugin/HPPosY", "200"}}));
    const pid_t pid = app.Start({"DISPLAY=" + server.display, "GDK_SCALE"});
    ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output();
    const wxImage frame = ThemePicture(app.PathOf("Images/etc/hp_bar.png"));
    const wxRect bar(wxPoint(640, 200), frame.GetSize());
    const std::string menu = app.PathOf("launcher.xml"), alert = app.PathOf("Images/background/alert.png");
    Places unscaled(*display, menu, alert, server.display, 1);
    EXPECT_TRUE(unscaled.Rest("HP Bar", bar));
    // The bar's lower rows (the name and the hit points; the date above may turn a minute).
    const wxRect lower(bar.x, bar.y + 40, bar.width, bar.height - 40);
    DisplayWindows::Image before, after;
    ASSERT_TRUE(display.ScreenImage(lower.x, lower.y, lower.width, lower.height, before));

    WriteScale(settings, 2);
    ASSERT_EQ(kill(xsettingsd.pid, SIGHUP), 0); // it reads its settings again
    Places scaled(*display, menu, alert, server.display, 2);
    EXPECT_TRUE(scaled.Rest("HP Bar", bar)) << app.Log();
    // The same picture, each pixel a square of two by two.
    const wxRect device = scaled.Device(lower);
    const auto doubled = [&] {
        if (!display.ScreenImage(device.x, device.y, device.width, device.height, after))
            return false;
        for (int y = 0; y < device.height; ++y)
            for (int x = 0; x < device.width; ++x)
                if (after.At(device.x + x, device.y + y) != before.At(lower.x + x / 2, lower.y + y / 2))
                    return false;
        return true;
    };
    EXPECT_TRUE(WaitUntil(doubled));
    client.Chord({XK_Control_L, XK_Alt_L}, XK_z);
    EXPECT_TRUE(scaled.Root()) << app.Log();
    zyntest::ScreenshotOf(wxRect(0, 0, 3840, 2160), "scaled/e2e-scale-changed.png", server.display);
    kill(pid, SIGTERM);
    EXPECT_NE(app.WaitExit(pid), -1);
}

} // namespace
