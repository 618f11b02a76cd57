// The real program with several monitors, on an X server of the test's own
// with real RandR outputs (Xorg with the dummy video driver), driven with the
// pointer and the keyboard: its screen is the primary monitor, wherever that
// stands, every window of it stands whole on one monitor, and a change of
// monitors or of resolution while it runs is followed. And on Xvfb, whose one
// monitor can stand away from (0, 0) and change its size.
#include <gtest/gtest.h>

// Before Xlib, whose macros (None) would clash with their names.
#include "LaunchWindow.h"
#include "NotifyLayout.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>

#include "AppRunner.h"
#include "Compositor.h"
#include "DisplayWindows.h"
#include "LauncherPlaces.h"
#include "Monitors.h"
#include "PrivateXServer.h"
#include "ScreenProbe.h"
#include "XClient.h"

using zyntest::AppRunner;
using zyntest::DisplayWindows;
using zyntest::Monitor;
using zyntest::NearRgb;
using zyntest::Places;
using zyntest::WaitUntil;

namespace {

// Each monitor's desktop in a colour of its own, in the layout's order; the
// backdrop's default opacity.
const uint32_t Colours[] = {0x3C6E91, 0x8A5A2B, 0x2E7D32};
const int BackdropAlpha = 150;

wxPoint Centre(const wxRect& r) { return wxPoint(r.x + r.width / 2, r.y + r.height / 2); }

// The same monitors, whatever RandR's order.
bool SameMonitors(std::vector<Monitor> a, std::vector<Monitor> b)
{
    const auto order = [](const Monitor& m, const Monitor& n) {
        return std::make_pair(m.area.y, m.area.x) < std::make_pair(n.area.y, n.area.x);
    };
    std::sort(a.begin(), a.end(), order);
    std::sort(b.begin(), b.end(), order);
    return a == b;
}

// The value of a key of the catalog "Plugin" in a settings file; -1 when it has none.
long StoredLong(const std::string& core, const std::string& key)
{
    std::smatch m;
    const std::regex property("<property key=\"" + key + "\" value=\"(-?[0-9]+)\"");
    return std::regex_search(core, m, property) ? std::stol(m[1]) : -1;
}

// A point inside the picture where it is opaque, near its middle row.
wxPoint OpaquePoint(const wxImage& picture)
{
    const int y = picture.GetHeight() / 2;
    for (int x = picture.GetWidth() / 4; x < picture.GetWidth(); ++x)
        if (picture.HasAlpha() && picture.GetAlpha(x, y) == 255)
            return wxPoint(x, y);
    return wxPoint(picture.GetWidth() / 2, y);
}

class Monitors : public testing::Test {
protected:
    void SetUp() override
    {
        // Needed in CI: there the test fails, it does not skip, when the server cannot start.
        ASSERT_FALSE(server.display.empty())
            << "Xorg with the dummy video driver did not start (scripts/xorg-dummy.sh runs as root; package "
               "xserver-xorg-video-dummy)\n"
            << server.Log();
        display = std::make_unique<DisplayWindows>(server.display);
        ASSERT_TRUE(display->IsOk());
        client = std::make_unique<zyntest::XClient>(server.display);
        ASSERT_TRUE(*client);
        menu = app.PathOf("default-launcher.xml");
        std::filesystem::copy_file(app.PathOf("launcher.xml"), menu);
    }

    // Lays the monitors out (scripts/monitors.sh's LAYOUT), paints each its own
    // colour and waits until RandR lists them so.
    void Lay(const std::string& layout)
    {
        ASSERT_TRUE(server.Layout(layout)) << layout;
        monitors = zyntest::ParseLayout(layout);
        ASSERT_TRUE(WaitUntil([&] { return SameMonitors(zyntest::MonitorsOf(**display), monitors); })) << layout;
        primary = zyntest::PrimaryOf(monitors);
        std::vector<std::pair<wxRect, uint32_t>> areas;
        for (size_t i = 0; i < monitors.size(); ++i)
            areas.emplace_back(monitors[i].area, Colours[i % 3]);
        zyntest::PaintDesktop(**display, 0, areas);
        places = std::make_unique<Places>(**display, menu, app.PathOf("Images/background/alert.png"), server.display);
    }

    // Starts the program with the hot key Ctrl+Alt+Z and the settings given; waits until it is ready.
    pid_t Start(AppRunner::Settings settings)
    {
        settings.insert(settings.begin(), {{"Hotkey/Enable", "1"}, {"Hotkey/HotkeyType", "3"}, {"Hotkey/HotkeyChar", "Z"}});
        std::filesystem::remove(app.PathOf("Verbose.log"));
        app.WriteCore(AppRunner::QuietVerboseCatalogs(settings));
        const pid_t pid = app.Start({"DISPLAY=" + server.display});
        EXPECT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output() << app.Log();
        return pid;
    }

    // Ends the program as the session's end does (it writes its settings) and waits for it.
    void End(pid_t pid)
    {
        kill(pid, SIGTERM);
        const int status = app.WaitExit(pid);
        EXPECT_TRUE(WIFEXITED(status)) << status << app.Output();
    }

    wxRect Shown(const std::string& title) { return zyntest::Shown(title, server.display); }
    bool Gone(const std::string& title)
    {
        return WaitUntil([&] { return Shown(title).IsEmpty(); });
    }

    void HotKey() { client->Chord({XK_Control_L, XK_Alt_L}, XK_z); }

    void ClickAt(const wxPoint& p)
    {
        client->MoveTo(p.x, p.y);
        client->Button(Button1, true);
        client->Button(Button1, false);
    }
    void Click(const std::string& title) { ClickAt(Centre((*places)[title])); }

    // The program's shown themed windows that do not stand whole inside one
    // monitor, described; empty when every one does.
    std::string OffMonitors(pid_t pid)
    {
        std::string off;
        for (Window w : display->ThemedWindows(pid)) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(**display, w, &a) &&
                !zyntest::WholeOnOneMonitor(wxRect(a.x, a.y, a.width, a.height), monitors))
                off += display->Describe(w) + "\n";
        }
        return off;
    }
    void ExpectOnMonitors(pid_t pid, const std::string& when)
    {
        std::string off;
        EXPECT_TRUE((off = OffMonitors(pid)).empty()) << when << ": not whole on one monitor:\n" << off;
    }

    // The screen of all monitors for review: build/screenshots/monitors-<name>.png.
    void Shot(const std::string& name)
    {
        wxRect all;
        for (const Monitor& m : monitors)
            all.Union(m.area);
        zyntest::ScreenshotOf(all, "monitors-" + name + ".png", server.display);
    }

    // The root column's items in the menu file, each waited for as shown.
    std::vector<wxRect> RootItems()
    {
        std::vector<wxRect> items;
        for (const std::string& name : places->Entries("")) {
            wxRect r;
            WaitUntil([&] { return !(r = Shown(name)).IsEmpty(); });
            items.push_back(r);
        }
        return items;
    }
    // Waits until every item of the root column is shown whole on the primary.
    bool RootOnThePrimary()
    {
        std::string where;
        const bool on = WaitUntil([&] {
            where.clear();
            for (const wxRect& r : RootItems())
                if (!primary.Contains(r))
                    where += zyntest::Describe(r) + " ";
            return where.empty();
        });
        EXPECT_TRUE(on) << "root items off the screen " << zyntest::Describe(primary) << ": " << where;
        return on;
    }

    // The launcher opens with the hot key, its backdrop over the screen and its items at rest.
    bool OpenLauncher()
    {
        HotKey();
        const bool open = WaitUntil([&] { return Shown("Zyn Utils - Launcher") == primary; });
        EXPECT_TRUE(open) << "the backdrop is at " << zyntest::Describe(Shown("Zyn Utils - Launcher")) << ", not over the screen "
                          << zyntest::Describe(primary);
        return open && RootOnThePrimary();
    }
    bool CloseLauncher()
    {
        HotKey();
        return Gone("Zyn Utils - Launcher");
    }

    // The quit question, by "Settings", "Logout"; the launcher opens at the fixed place of type 1.
    bool AskToQuit()
    {
        HotKey();
        if (!places->Root())
            return false;
        Click("Settings");
        if (!places->List("Settings"))
            return false;
        Click("Logout");
        return places->Alert();
    }

    zyntest::MonitorServer server;
    std::unique_ptr<DisplayWindows> display;
    std::unique_ptr<zyntest::XClient> client;
    AppRunner app;
    std::string menu; // a copy of the default menu
    std::vector<Monitor> monitors;
    wxRect primary;
    std::unique_ptr<Places> places;
};

// Two equal monitors side by side, either of them the primary, and a second
// monitor below and right of the first: the welcome balloon and its picture,
// the quit question and the warning stand whole on the primary, centred there,
// and the question's buttons answer the pointer.
TEST_F(Monitors, TheQuestionBalloonsAndNoticesStandWholeOnThePrimary)
{
    const struct {
        const char* name;
        const char* layout;
    } layouts[] = {
        {"side-by-side", "1920x1080+0+0*,1920x1080+1920+0"},
        {"primary-right", "1920x1080+0+0,1920x1080+1920+0*"},
        {"below-right", "1920x1080+0+0*,1280x1024+1920+1080"},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.name);
        ASSERT_NO_FATAL_FAILURE(Lay(l.layout));
        const pid_t pid = Start({{"Appearance/ShowSplash", "1"}, {"Appearance/LaunchType", "1"}});

        const wxSize balloon = zyntest::SizeOf("Zyn Message", server.display);
        const wxSize picture = zyntest::SizeOf("Zyn Notification", server.display);
        EXPECT_TRUE(places->Rest("Zyn Message", wxRect(CentredOnScreen(primary, balloon), balloon)));
        EXPECT_TRUE(places->Rest("Zyn Notification", wxRect(DefaultNoticePosition(primary, picture), picture)));
        ExpectOnMonitors(pid, "the welcome");
        Shot(std::string("welcome-") + l.name);
        // The balloon takes a click once it has unfolded; its picture goes with it.
        const wxPoint onBalloon = Centre((*places)["Zyn Message"]) + wxPoint(0, balloon.y / 4);
        for (int tries = 0; tries < 20 && !Shown("Zyn Message").IsEmpty(); ++tries) {
            ClickAt(onBalloon);
            WaitUntil([&] { return Shown("Zyn Message").IsEmpty(); }, 500);
        }
        EXPECT_TRUE(Gone("Zyn Message"));
        EXPECT_TRUE(Gone("Zyn Notification"));

        // The quit question, answered No with the pointer: the program goes on.
        ASSERT_TRUE(AskToQuit()) << app.Log();
        ExpectOnMonitors(pid, "the question");
        Shot(std::string("question-") + l.name);
        ASSERT_TRUE(places->Answer(*client, false)) << app.Log();
        ClickAt(primary.GetBottomRight() - wxPoint(20, 20)); // on the backdrop, which stayed
        EXPECT_TRUE(Gone("Zyn Utils - Launcher"));

        // A long press on a built-in item: the warning, centred across the screen.
        HotKey();
        ASSERT_TRUE(places->Root()) << app.Log();
        client->MoveTo(Centre((*places)["Plug-ins"]).x, Centre((*places)["Plug-ins"]).y);
        client->Button(Button1, true);
        const wxSize warning = zyntest::SizeOf("Zyn Notification", server.display);
        client->Button(Button1, false);
        EXPECT_TRUE(places->Rest("Zyn Notification", wxRect(DefaultNoticePosition(primary, warning), warning)));
        ExpectOnMonitors(pid, "the warning");
        Shot(std::string("warning-") + l.name);
        EXPECT_TRUE(Gone("Zyn Notification"));
        ClickAt(primary.GetBottomRight() - wxPoint(20, 20)); // on the backdrop
        EXPECT_TRUE(Gone("Zyn Utils - Launcher"));

        // Answered Yes: the program ends.
        ASSERT_TRUE(AskToQuit()) << app.Log();
        ASSERT_TRUE(places->Answer(*client, true)) << app.Log();
        const int status = app.WaitExit(pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << app.Output();
    }
}

// The primary on the right of another monitor, and a laptop's primary below a
// larger monitor: the launcher darkens the primary alone and opens its root
// column there, with the pointer on the primary or on the other monitor; with
// a compositor and without one (a copy of the primary's part of the screen).
TEST_F(Monitors, TheLauncherDarkensThePrimaryAndOpensThere)
{
    const struct {
        const char* name;
        const char* layout;
    } layouts[] = {
        {"primary-right", "1920x1080+0+0,1920x1080+1920+0*"},
        {"laptop-below", "2048x1080+0+0,1366x768+320+1080*"},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.name);
        ASSERT_NO_FATAL_FAILURE(Lay(l.layout));
        const pid_t pid = Start({{"Appearance/LaunchType", "0"}});
        const Monitor& other = monitors[0];
        const uint32_t otherColour = Colours[0], primaryColour = Colours[1];
        // Spots of the desktop that no window of the program covers.
        const wxPoint onPrimary = primary.GetBottomRight() - wxPoint(30, 30);
        const wxPoint onOther = other.area.GetTopLeft() + wxPoint(30, 30);

        for (const bool composited : {false, true}) {
            SCOPED_TRACE(composited ? "compositor" : "no compositor");
            std::unique_ptr<zyntest::Compositor> compositor;
            if (composited) {
                compositor = std::make_unique<zyntest::Compositor>(server.display, **display);
                ASSERT_TRUE(WaitUntil([&] { return compositor->Owns(); }));
            }
            for (const wxPoint& pointer : {Centre(primary), Centre(other.area)}) {
                client->MoveTo(pointer.x, pointer.y);
                ASSERT_TRUE(OpenLauncher()) << app.Log();
                uint32_t shown = 0, beside = 0;
                EXPECT_TRUE(WaitUntil([&] {
                    return NearRgb(shown = display->Pixel(onPrimary), zyntest::Darkened(primaryColour, BackdropAlpha), 4) &&
                           NearRgb(beside = display->Pixel(onOther), otherColour, 4);
                })) << std::hex << shown << " on the primary, " << beside << " beside it";
                ExpectOnMonitors(pid, "the launcher");
                Shot(std::string("launcher-") + l.name + (composited ? "-composited" : "") +
                     (pointer == Centre(primary) ? "" : "-pointer-beside"));
                ASSERT_TRUE(CloseLauncher());
            }
        }
        End(pid);
    }
}

// A smaller monitor at (0, 0) beside a larger primary, the hot key pressed with
// the pointer low on the small monitor: the root column opens within the
// primary, and its first item opens its list on a click.
TEST_F(Monitors, APointerLowOnASmallerMonitorOpensTheMenuWithinReach)
{
    ASSERT_NO_FATAL_FAILURE(Lay("1280x720+0+0,1920x1080+1280+0*"));
    const pid_t pid = Start({{"Appearance/LaunchType", "0"}});
    for (const wxPoint& pointer : {wxPoint(100, 700), wxPoint(1380, 1070), wxPoint(3190, 1070)}) {
        SCOPED_TRACE(pointer.x);
        client->MoveTo(pointer.x, pointer.y);
        ASSERT_TRUE(OpenLauncher()) << app.Output();
        ExpectOnMonitors(pid, "the launcher");
        if (pointer.x == 100)
            Shot("pointer-on-the-small-monitor");
        ASSERT_TRUE(CloseLauncher());
    }
    // Within the pointer's reach: the first item, at rest where the pointer's
    // place on the screen puts it, takes a click.
    client->MoveTo(100, 700);
    ASSERT_TRUE(OpenLauncher());
    const std::string first = places->Entries("").front();
    ASSERT_TRUE(places->RootAt(Launch::CursorPoint(wxPoint(100, 700), primary)));
    Click(first);
    EXPECT_TRUE(places->List(first)) << app.Log();
    ExpectOnMonitors(pid, "the first list");
    End(pid);
}

// A widget stored where no monitor is at the next start (fewer or smaller
// monitors) stands whole on the primary, at the nearest place, and can be
// dragged; one whose monitor is switched off while the program runs comes
// onto the primary, and goes back when the monitor returns. What is stored
// changes only by a drag.
TEST_F(Monitors, WidgetsComeBackOntoTheScreen)
{
    const wxImage bar = zyntest::ThemePicture(app.PathOf("Images/etc/hp_bar.png"));
    ASSERT_TRUE(bar.IsOk());
    const AppRunner::Settings stored = {{"Plugin/HPPosX", "2500"},         {"Plugin/HPPosY", "300"},
                                        {"Plugin/MonitorPosX", "1919"},    {"Plugin/MonitorPosY", "1079"},
                                        {"Plugin/ImageWidgetPosX", "-500"}, {"Plugin/ImageWidgetPosY", "3000"}};

    // Fewer monitors at the start.
    ASSERT_NO_FATAL_FAILURE(Lay("1920x1080+0+0*"));
    pid_t pid = Start(stored);
    const wxSize barSize(bar.GetWidth(), bar.GetHeight());
    EXPECT_TRUE(places->Rest("HP Bar", wxRect(wxPoint(1920 - barSize.x, 300), barSize)));
    for (const char* widget : {"HP Bar", "Add", "System Monitor", "Image Widget"})
        EXPECT_TRUE(WaitUntil([&] { return !Shown(widget).IsEmpty(); })) << widget;
    ExpectOnMonitors(pid, "fewer monitors");
    Shot("widgets-fewer-monitors");
    // The HP bar is dragged 200 pixels left with the pointer.
    const wxPoint grab = Shown("HP Bar").GetTopLeft() + OpaquePoint(bar);
    client->MoveTo(grab.x, grab.y);
    client->Button(Button1, true);
    for (int step = 1; step <= 4; ++step)
        client->MoveTo(grab.x - 50 * step, grab.y);
    client->Button(Button1, false);
    EXPECT_TRUE(places->Rest("HP Bar", wxRect(wxPoint(1920 - barSize.x - 200, 300), barSize)));
    End(pid);
    std::string core = zyntest::ReadFile(app.PathOf("Configs/Core.xml"));
    EXPECT_EQ(StoredLong(core, "HPPosX"), 1920 - barSize.x - 200) << core;
    EXPECT_EQ(StoredLong(core, "MonitorPosX"), 1919) << core;
    EXPECT_EQ(StoredLong(core, "MonitorPosY"), 1079) << core;
    EXPECT_EQ(StoredLong(core, "ImageWidgetPosX"), -500) << core;
    EXPECT_EQ(StoredLong(core, "ImageWidgetPosY"), 3000) << core;

    // A monitor switched off and on, a smaller one, while the program runs.
    ASSERT_NO_FATAL_FAILURE(Lay("1920x1080+0+0*,1920x1080+1920+0"));
    pid = Start(stored);
    const wxRect home(wxPoint(2500, 300), barSize);
    EXPECT_TRUE(places->Rest("HP Bar", home));
    ExpectOnMonitors(pid, "two monitors");
    ASSERT_NO_FATAL_FAILURE(Lay("1920x1080+0+0*"));
    EXPECT_TRUE(places->Rest("HP Bar", wxRect(wxPoint(1920 - barSize.x, 300), barSize)));
    EXPECT_TRUE(WaitUntil([&] { return OffMonitors(pid).empty(); })) << OffMonitors(pid);
    Shot("widgets-monitor-off");
    ASSERT_NO_FATAL_FAILURE(Lay("1920x1080+0+0*,1920x1080+1920+0"));
    EXPECT_TRUE(places->Rest("HP Bar", home)) << "back where it was stored";
    ASSERT_NO_FATAL_FAILURE(Lay("1024x768+0+0*"));
    EXPECT_TRUE(places->Rest("HP Bar", wxRect(wxPoint(1024 - barSize.x, 300), barSize)));
    EXPECT_TRUE(WaitUntil([&] { return OffMonitors(pid).empty(); })) << OffMonitors(pid);
    Shot("widgets-smaller-monitor");
    End(pid);
    core = zyntest::ReadFile(app.PathOf("Configs/Core.xml"));
    EXPECT_EQ(StoredLong(core, "HPPosX"), 2500) << core;
    EXPECT_EQ(StoredLong(core, "HPPosY"), 300) << core;
}

// The resolution shrinks and grows while the program runs: the root column at
// a fixed place, or at the pointer low on the screen, opens within the screen,
// and the backdrop covers the whole of it.
TEST_F(Monitors, AChangeOfResolutionIsFollowed)
{
    ASSERT_NO_FATAL_FAILURE(Lay("1920x1080+0+0*"));
    pid_t pid = Start({{"Appearance/LaunchType", "3"}});
    ASSERT_TRUE(OpenLauncher());
    ASSERT_TRUE(CloseLauncher());
    ASSERT_NO_FATAL_FAILURE(Lay("1024x768+0+0*"));
    ASSERT_TRUE(OpenLauncher()) << "a fixed place";
    ExpectOnMonitors(pid, "smaller, a fixed place");
    Shot("resolution-smaller-fixed-place");
    ASSERT_TRUE(CloseLauncher());
    End(pid);

    ASSERT_NO_FATAL_FAILURE(Lay("1920x1080+0+0*"));
    pid = Start({{"Appearance/LaunchType", "0"}});
    ASSERT_NO_FATAL_FAILURE(Lay("1024x768+0+0*"));
    client->MoveTo(1000, 760);
    ASSERT_TRUE(OpenLauncher()) << "at the pointer";
    ExpectOnMonitors(pid, "smaller, at the pointer");
    Shot("resolution-smaller-pointer");
    ASSERT_TRUE(CloseLauncher());

    ASSERT_NO_FATAL_FAILURE(Lay("1920x1080+0+0*"));
    client->MoveTo(960, 540);
    ASSERT_TRUE(OpenLauncher()) << "larger again";
    uint32_t corner = 0;
    EXPECT_TRUE(WaitUntil([&] {
        return NearRgb(corner = display->Pixel(wxPoint(1900, 1060)), zyntest::Darkened(Colours[0], BackdropAlpha), 4);
    })) << std::hex << corner;
    Shot("resolution-larger");
    ASSERT_TRUE(CloseLauncher());
    End(pid);
}

// Xvfb's one monitor away from (0, 0) on a wider screen, then the screen made
// smaller: the screen is that monitor, then the smaller screen.
TEST(MonitorsOnXvfb, AMonitorAwayFromTheOriginIsTheScreenAndASmallerOneFollows)
{
    const zyntest::PrivateXServer server({}, "2560x1440");
    ASSERT_FALSE(server.display.empty());
    DisplayWindows display(server.display); // held: Xvfb forgets its monitor when its last client goes
    ASSERT_TRUE(display.IsOk());
    zyntest::XClient client(server.display);
    ASSERT_TRUE(client);
    const wxRect away(640, 360, 1920, 1080);
    ASSERT_TRUE(zyntest::SetXvfbMonitor(server.display, away));
    ASSERT_TRUE(WaitUntil([&] { return SameMonitors(zyntest::MonitorsOf(*display), {{away, false}}); }));

    AppRunner app;
    app.WriteCore(AppRunner::QuietVerboseCatalogs({{"Appearance/ShowSplash", "1"}, {"Appearance/LaunchType", "1"},
                                                   {"Hotkey/Enable", "1"}, {"Hotkey/HotkeyType", "3"},
                                                   {"Hotkey/HotkeyChar", "Z"}}));
    const pid_t pid = app.Start({"DISPLAY=" + server.display});
    ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output();
    Places places(*display, app.PathOf("launcher.xml"), app.PathOf("Images/background/alert.png"), server.display);
    const wxSize balloon = zyntest::SizeOf("Zyn Message", server.display);
    EXPECT_TRUE(places.Rest("Zyn Message", wxRect(CentredOnScreen(away, balloon), balloon)));
    client.Chord({XK_Control_L, XK_Alt_L}, XK_z);
    EXPECT_TRUE(places.Root()) << app.Log();
    zyntest::ScreenshotOf(wxRect(0, 0, 2560, 1440), "monitors-xvfb-away-from-the-origin.png", server.display);
    client.Chord({XK_Control_L, XK_Alt_L}, XK_z);
    EXPECT_TRUE(WaitUntil([&] { return zyntest::Shown("Zyn Utils - Launcher", server.display).IsEmpty(); }));

    ASSERT_TRUE(zyntest::SetXvfbSize(server.display, wxSize(1280, 720)));
    ASSERT_TRUE(WaitUntil([&] { return SameMonitors(zyntest::MonitorsOf(*display), {{wxRect(0, 0, 1280, 720), false}}); }));
    Places smaller(*display, app.PathOf("launcher.xml"), app.PathOf("Images/background/alert.png"), server.display);
    client.Chord({XK_Control_L, XK_Alt_L}, XK_z);
    EXPECT_TRUE(smaller.Root()) << app.Log();
    zyntest::ScreenshotOf(wxRect(0, 0, 1280, 720), "monitors-xvfb-smaller.png", server.display);
    kill(pid, SIGTERM);
    EXPECT_NE(app.WaitExit(pid), -1);
}

} // namespace
