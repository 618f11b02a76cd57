// The real Updater from the application directory: its request goes through
// HTTP_PROXY (the toolkit's default proxy, "host:port") to a local server; a fake
// browser records the address it is asked to open.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <wx/gdicmn.h>

#include "AppRunner.h"
#include "DisplayWindows.h"
#include "HttpServer.h"
#include "XClient.h"

using zyntest::AppRunner;
using zyntest::HttpServer;

namespace {

const std::string kRequest = "GET http://" ZYN_WEB_HOST "/update/zyn-utils.txt HTTP/1.0";
const std::string kProductPage = "http://" ZYN_WEB_HOST "/post/develop/zyn-utils/";

// The Updater in a copy of the application directory, with a browser of its own:
// "xdg-open" first on PATH, also the desktop's default handler of http addresses,
// so the address is recorded whichever way the toolkit opens it.
class UpdaterRun {
public:
    UpdaterRun()
    {
        namespace fs = std::filesystem;
        fs::create_directories(home / "bin");
        fs::create_directories(home / "data/applications");
        fs::create_directories(home / "config");
        const std::string browser = home / "bin/xdg-open";
        zyntest::WriteFile(browser, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + (home / "opened.txt") + "'\n");
        fs::permissions(browser, fs::perms(0755));
        zyntest::WriteFile(home / "data/applications/zyn-test-browser.desktop",
                           "[Desktop Entry]\nType=Application\nName=Test Browser\nExec=" + browser +
                               " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
        zyntest::WriteFile(home / "config/mimeapps.list",
                           "[Default Applications]\nx-scheme-handler/http=zyn-test-browser.desktop\n"
                           "x-scheme-handler/https=zyn-test-browser.desktop\n");
    }

    pid_t Start(const std::string& proxy, const std::string& language = "C.UTF-8")
    {
        return app.Start({"HTTP_PROXY=" + proxy, "PATH=" + (home / "bin") + ":" + std::getenv("PATH"),
                          "XDG_DATA_HOME=" + (home / "data"), "XDG_CONFIG_HOME=" + (home / "config"),
                          "LC_ALL=" + language, "LANGUAGE="},
                         "zyn-updater");
    }

    std::string Opened() const { return zyntest::ReadFile(home / "opened.txt"); }

    AppRunner app;
    zyntest::TempDir home;
};

// A local port nobody listens on: a server's, once it is gone.
int ClosedPort()
{
    return HttpServer("").Port();
}

} // namespace

TEST(Updater, OffersTheProductPageForANewerReleaseAndOpensItOnOk)
{
    struct Case {
        const char* name;
        const char* key;
        bool opens;
    } const cases[] = {{"ok", "Return", true}, {"cancel", "Escape", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpServer server(HttpServer::Ok("2013.03.10 Alpha2\n"));
        UpdaterRun run;
        const pid_t pid = run.Start(server.HostPort());
        const std::string box = zyntest::WaitForWindow("New Version");
        ASSERT_FALSE(box.empty()) << run.app.Output();
        EXPECT_EQ(server.Requests(), std::vector<std::string>{kRequest});
        zyntest::Shell("xdotool windowactivate --sync " + box + " key " + c.key);
        const int status = run.app.WaitExit(pid);
        ASSERT_TRUE(WIFEXITED(status)) << status << run.app.Output();
        if (c.opens) {
            EXPECT_TRUE(zyntest::WaitUntil([&] { return !run.Opened().empty(); }));
        }
        EXPECT_EQ(run.Opened(), c.opens ? kProductPage + "\n" : "");
    }
}

TEST(Updater, EndsAtOnceAndShowsNothingWithoutANewerRelease)
{
    struct Case {
        const char* name;
        std::string response;
        HttpServer::Mode mode;
        bool served;
    } const cases[] = {
        {"same date", HttpServer::Ok("2013.03.09 Alpha1\n"), HttpServer::Mode::Answer, true},
        {"older date", HttpServer::Ok("1999.12.31 Old\n"), HttpServer::Mode::Answer, true},
        {"bare date", HttpServer::Ok("2013.03.10"), HttpServer::Mode::Answer, true},
        {"not found", "HTTP/1.0 404 Not Found\r\n\r\n2013.03.10 Alpha2\n", HttpServer::Mode::Answer, true},
        {"no server", "", HttpServer::Mode::Answer, false},
        // Holds the connection and never answers: the Updater gives up at its deadline.
        {"silent host", "", HttpServer::Mode::Silent, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpServer server(c.response, c.mode);
        UpdaterRun run;
        const pid_t pid = run.Start(c.served ? server.HostPort() : "127.0.0.1:" + std::to_string(ClosedPort()));
        const int status = run.app.WaitExit(pid, 60000);
        ASSERT_TRUE(WIFEXITED(status)) << status << run.app.Output();
        EXPECT_EQ(server.Requests(), c.served ? std::vector<std::string>{kRequest} : std::vector<std::string>{});
        EXPECT_EQ(run.Opened(), "");
        EXPECT_EQ(run.app.Output(), "");
    }
}

// Started by the program at the end of its start, the Updater's question (a
// plain message box, placed by the window manager) stands above the welcome
// balloon and its picture, which the program shows just before, and above the
// launcher opened while it waits: the themed windows step below it. Checked
// from its map on, by the stacking order and by the pixels the screen shows.
TEST(Updater, QuestionStandsAboveTheProgramsThemedWindows)
{
    HttpServer server(HttpServer::Ok("2013.03.10 Alpha2\n"));
    AppRunner app;
    app.WriteCore(AppRunner::QuietVerboseCatalogs(
        {{"General/CheckUpdate", "1"}, {"Appearance/ShowSplash", "1"}, {"Appearance/LaunchType", "1"}},
        "  <config catalog=\"Hotkey\">\n"
        "    <property key=\"Enable\" value=\"1\"/>\n"
        "    <property key=\"HotkeyType\" value=\"3\"/>\n"
        "    <property key=\"HotkeyChar\" value=\"Z\"/>\n"
        "  </config>\n"));
    zyntest::DisplayWindows display;
    ASSERT_TRUE(display.IsOk());
    const pid_t pid = app.Start({"HTTP_PROXY=" + server.HostPort()});

    const std::string found = zyntest::WaitForWindow("New Version", 30000);
    ASSERT_FALSE(found.empty()) << app.Output() << app.Log();
    const Window box = std::stoul(found);
    // Above every shown themed window of the program, and shown whole.
    std::string why;
    const auto onTop = [&] {
        const Window frame = display.TopLevelOf(box);
        const std::vector<Window> order = display.StackingOrder();
        const auto at = std::find(order.begin(), order.end(), frame);
        if (!frame || at == order.end())
            return (why = "the box is not shown"), false;
        for (Window themed : display.ThemedWindows(pid))
            if (std::find(order.begin(), order.end(), themed) > at)
                return (why = "a themed window stands above the box: " + std::to_string(themed)), false;
        zyntest::DisplayWindows::Image own, screen;
        if (!display.WindowImage(box, own) || !display.ScreenImage(own.x, own.y, own.width, own.height, screen))
            return (why = "the box cannot be read"), false;
        size_t covered = 0;
        for (size_t i = 0; i < own.pixels.size(); ++i)
            covered += (own.pixels[i] & 0xFFFFFF) != screen.pixels[i];
        why = std::to_string(covered) + " of its " + std::to_string(own.pixels.size()) + " pixels are covered";
        return covered == 0;
    };
    ASSERT_TRUE(zyntest::WaitUntil([&] { return !zyntest::FindWindow("New Version", true).empty(); }));
    EXPECT_TRUE(zyntest::WaitUntil(onTop, 3000)) << why;
    zyntest::ScreenshotOf(wxRect(0, 0, 1920, 1080), "updater-question-above-welcome.png");

    // Once the welcome picture has grown (it raises itself as it grows), the box is still on top.
    const std::string notice = zyntest::FindWindow("Zyn Notification", true);
    ASSERT_FALSE(notice.empty());
    EXPECT_TRUE(zyntest::WaitUntil([&] { return display.Cardinal(std::stoul(notice), "_NET_WM_WINDOW_OPACITY", 0) == 0; }));
    EXPECT_TRUE(onTop()) << why;

    // The launcher opened while the question waits stands below it.
    {
        zyntest::XClient input;
        ASSERT_TRUE(input);
        input.Chord({XK_Control_L, XK_Alt_L}, XK_z);
    }
    const auto backdropUp = [&] {
        const std::string launcher = zyntest::FindWindow("Zyn Utils - Launcher", true);
        return !launcher.empty() &&
               display.Cardinal(std::stoul(launcher), "_NET_WM_WINDOW_OPACITY", 0) == 150ul * 0x01010101ul;
    };
    ASSERT_TRUE(zyntest::WaitUntil(backdropUp)) << app.Log();
    // A window of the launcher is on top for the moment between its map and
    // its restack (the toolkit raises what it maps).
    EXPECT_TRUE(zyntest::WaitUntil(onTop)) << why;
    zyntest::ScreenshotOf(wxRect(0, 0, 1920, 1080), "updater-question-above-launcher.png");

    zyntest::Shell("xdotool windowactivate --sync " + found + " key Escape");
    EXPECT_TRUE(zyntest::WaitUntil([&] { return zyntest::FindWindow("New Version", true).empty(); }));
}
