// The real program's start, single-instance rule, clean end and crash path.
#include <gtest/gtest.h>

// Before Xlib, whose macros (None) would clash with the toolkit's names.
#include "LauncherPlaces.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <memory>

#include "AppRunner.h"
#include "DisplayWindows.h"
#include "PrivateXServer.h"
#include "XClient.h"
#include "ZynUtils.h"

using zyntest::AppRunner;

namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

size_t Where(const std::string& log, const std::string& text)
{
    const size_t at = log.find(text);
    EXPECT_NE(at, std::string::npos) << "\"" << text << "\" is not in the log:\n" << log;
    return at;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A start that does not run ends as a failed start of the toolkit does.
const int HandedOver = 255;

// Waits until every start in running but one has ended, or 30 seconds have passed (a
// start that waits for another instance gives up after ten). Those still running stay
// in running; the wait statuses of the others are returned.
std::vector<int> WaitForAllButOne(AppRunner& app, std::vector<pid_t>& running)
{
    std::vector<int> ended;
    zyntest::WaitUntil([&] {
        for (auto pid = running.begin(); pid != running.end();) {
            const int status = app.WaitExit(*pid, 0);
            if (status == -1) {
                ++pid;
            } else {
                ended.push_back(status);
                pid = running.erase(pid);
            }
        }
        return running.size() <= 1;
    }, 30000);
    return ended;
}

// The one instance left of starts took a show request from every other one.
void ExpectShowRequestsFromTheOthers(const AppRunner& app, size_t starts)
{
    const auto asked = [&] { return Count(app.Log(), "A second start asked for the launcher."); };
    EXPECT_TRUE(zyntest::WaitUntil([&] { return asked() == starts - 1; })) << app.Log();
    EXPECT_EQ(asked(), starts - 1);
}

} // namespace

TEST(Startup, LogsItsOrderAndSavesWhenTheSessionEndsIt)
{
    AppRunner app;
    app.WriteQuietVerboseCore();
    const std::string core = zyntest::ReadFile(app.PathOf("Configs/Core.xml"));
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const pid_t pid = app.Start();
        // The second run starts with the first run's file still there: wait for this run's end of start.
        ASSERT_TRUE(zyntest::WaitUntil([&] {
            const std::string log = app.Log();
            return log.find("Zyn Utils is ready.") != std::string::npos && log.find("Exiting...") == std::string::npos;
        }, 15000)) << app.Output() << app.Log();

        // Only this run's records follow one header.
        const std::string log = app.Log();
        EXPECT_EQ(log.rfind("Zyn Utils Verbose Log - ", 0), 0u) << log;
        EXPECT_EQ(log.find("Zyn Utils Verbose Log - ", 1), std::string::npos) << log;
        EXPECT_EQ(log.find("Exiting..."), std::string::npos) << log;
        const char* const order[] = {"<Info> Zyn Utils Started.", "<Info> Initializing...",
                                     "<Info> Initializing FontManager...", "<Info> FontManager is ready.",
                                     "<Info> Initializing HotkeyManager...", "<Info> HotkeyManager is ready.",
                                     "<Info> Initializing BitmapManager...", "<Info> BitmapManager is ready.",
                                     "<Info> Initializing SoundManager...", "<Info> SoundManager is ready.",
                                     "<Info> Zyn Utils is ready."};
        for (size_t i = 1; i < std::size(order); ++i)
            EXPECT_LT(Where(log, order[i - 1]), Where(log, order[i]));

        ASSERT_EQ(kill(pid, SIGTERM), 0);
        const int status = app.WaitExit(pid);
        ASSERT_TRUE(WIFEXITED(status)) << status << app.Output();
        const std::string end = app.Log();
        EXPECT_LT(Where(end, "Shutting down..."), Where(end, "Exiting..."));
        // Exactly what was there, the Application catalog written at every start, and
        // the desktop widgets' places written at the end.
        EXPECT_EQ(zyntest::ReadFile(app.PathOf("Configs/Core.xml")),
                  core.substr(0, core.rfind("</Core>")) +
                      "  <config catalog=\"Application\">\n"
                      "    <property key=\"Name\" value=\"Zyn Utils\"/>\n"
                      "    <property key=\"Version\" value=\"Alpha1\"/>\n"
                      "    <property key=\"Author\" value=\"Orvain (Tavrel)\"/>\n"
                      "    <property key=\"Web\" value=\"" + std::string(AppWebHost) + "\"/>\n"
                      "    <property key=\"Date\" value=\"2013.03.09\"/>\n"
                      "  </config>\n"
                      "  <config catalog=\"Plugin\">\n"
                      "    <property key=\"HPPosX\" value=\"640\"/>\n"
                      "    <property key=\"HPPosY\" value=\"200\"/>\n"
                      "    <property key=\"ImageWidgetPosX\" value=\"640\"/>\n"
                      "    <property key=\"ImageWidgetPosY\" value=\"400\"/>\n"
                      "    <property key=\"MonitorPosX\" value=\"640\"/>\n"
                      "    <property key=\"MonitorPosY\" value=\"480\"/>\n"
                      "  </config>\n"
                      "</Core>\n");
    }
}

// What scripts wait for: the display learns that the start is complete only
// once it is, after the last record of the start. The program is held inside the
// write of that record: the display must not know of the ready start yet.
TEST(Startup, TheReadySignalComesAfterTheStartIsComplete)
{
    DisplayPtr display(XOpenDisplay(nullptr));
    ASSERT_TRUE(display) << "no X display";
    const Atom ready = XInternAtom(display.get(), "_ZYN_UTILS_READY", False);
    const auto owned = [&] { return XGetSelectionOwner(display.get(), ready) != None; };
    ASSERT_FALSE(owned()) << "another instance is ready on this display";
    zyntest::TempDir fifos;
    const std::string notify = fifos / "notify", release = fifos / "release";
    ASSERT_EQ(mkfifo(notify.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(release.c_str(), 0600), 0);
    // Opened before the program can open it, so that its open never blocks.
    const int held = open(notify.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(held, 0);

    AppRunner app;
    app.WriteQuietVerboseCore();
    app.Start({"LD_PRELOAD=" + std::string(ZYN_BIN_DIR) + "/zyn-hold-write.so", "ZYN_HOLD_TEXT=Zyn Utils is ready.",
               "ZYN_HOLD_NOTIFY=" + notify, "ZYN_HOLD_RELEASE=" + release});
    char byte = 0;
    ASSERT_TRUE(zyntest::WaitUntil([&] { return read(held, &byte, 1) == 1; }, 15000)) << app.Output();
    close(held);
    // The ready record is being written; the program does nothing more until it is let go.
    XSync(display.get(), False);
    EXPECT_FALSE(owned()) << "the display heard of the ready start before its last record";
    const int go = open(release.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(go, 0);
    ASSERT_EQ(write(go, "g", 1), 1);
    close(go);
    ASSERT_TRUE(zyntest::WaitUntil(owned, 15000)) << app.Output();
    EXPECT_NE(app.Log().find("Zyn Utils is ready."), std::string::npos) << app.Log();
}

TEST(Startup, SecondStartShowsTheFirstAndTouchesNoFile)
{
    AppRunner app;
    app.WriteQuietVerboseCore();
    app.Start();
    ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output();

    const std::string corePath = app.PathOf("Configs/Core.xml");
    const std::string before = zyntest::ReadFile(corePath);
    struct stat st1{};
    ASSERT_EQ(stat(corePath.c_str(), &st1), 0);

    const pid_t second = app.Start();
    const int status = app.WaitExit(second);
    ASSERT_NE(status, -1) << "the second start did not end";
    EXPECT_TRUE(app.WaitForLog("A second start asked for the launcher."));

    struct stat st2{};
    ASSERT_EQ(stat(corePath.c_str(), &st2), 0);
    EXPECT_EQ(zyntest::ReadFile(corePath), before);
    EXPECT_EQ(st1.st_mtim.tv_sec, st2.st_mtim.tv_sec);
    EXPECT_EQ(st1.st_mtim.tv_nsec, st2.st_mtim.tv_nsec);
}

// Starts fired at the same instant (a double click on the program, the session's
// autostart and a start by hand): one of them runs, and each of the others asks it
// to show its launcher and ends as a second start does.
TEST(Startup, StartsAtTheSameInstantLeaveExactlyOneRunning)
{
    const size_t starts = 12;
    AppRunner app;
    app.WriteQuietVerboseCore();
    for (int round = 1; round <= 20; ++round) {
        SCOPED_TRACE(round);
        std::filesystem::remove(app.PathOf("Verbose.log")); // the last round's
        std::vector<pid_t> running = app.StartTogether(starts);
        ASSERT_EQ(running.size(), starts);
        const std::vector<int> ended = WaitForAllButOne(app, running);
        ASSERT_EQ(running.size(), 1u) << app.Output() << app.Log();
        for (const int status : ended)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == HandedOver) << status;
        // The one left is the instance, and it took every show request.
        ExpectShowRequestsFromTheOthers(app, starts);

        ASSERT_EQ(kill(running[0], SIGTERM), 0);
        const int status = app.WaitExit(running[0]);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << app.Output();
    }
}

// One server has many names, and a start from a terminal and one from the session's
// autostart may have different runtime folders: whatever a start calls the server
// and whatever its environment, one instance runs, and the launcher the other starts
// ask for is that instance's, so an edit made there is what is written at the end.
// The server is the test's own, listening on TCP too for the names that reach it
// through the loopback (Xvfb cannot listen on the loopback alone; its host list
// admits only this machine's own addresses).
TEST(Startup, StartsByEveryNameOfTheServerAndWithAnyRuntimeFolderLeaveOneInstanceThatKeepsItsEdit)
{
    const zyntest::PrivateXServer server({"-listen", "tcp"});
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    const std::string n = server.display.substr(1);
    const std::vector<std::string> names = {":" + n, ":0" + n, "unix:" + n, ":" + n + ".0", "localhost:" + n,
                                            "127.0.0.1:" + n};
    const zyntest::TempDir otherRuntime;
    // The test's own, none, another one.
    const std::vector<std::vector<std::string>> runtimes = {
        {}, {"XDG_RUNTIME_DIR"}, {"XDG_RUNTIME_DIR=" + otherRuntime.Path()}};
    const size_t starts = 12;

    AppRunner app;
    app.WriteQuietVerboseCore("", {{"Appearance/LaunchType", "1"},
                                   {"Appearance/AnimateSpeed", "-1"},
                                   {"General/PressTimeout", "-1"}});
    const std::string menu = zyntest::ReadFile(app.PathOf("launcher.xml"));
    ASSERT_NE(menu.find("<name>Terminal</name>"), std::string::npos);
    const std::string original = app.PathOf("default-launcher.xml");
    ASSERT_TRUE(zyntest::WriteFile(original, menu));
    zyntest::XClient x(server.display);
    ASSERT_TRUE(x);
    zyntest::Places places(*x, original, app.PathOf("Images/background/alert.png"), server.display);

    for (size_t round = 1; round <= 20; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(zyntest::WriteFile(app.PathOf("launcher.xml"), menu));
        std::filesystem::remove(app.PathOf("Verbose.log"));
        // Away from the items: a hovered item shows its information panel, a window of the same name.
        x.MoveTo(780, 20);
        std::vector<std::vector<std::string>> envs;
        for (size_t i = 0; i < starts; ++i) {
            envs.push_back(runtimes[(i + round) % runtimes.size()]);
            envs.back().push_back("DISPLAY=" + names[i % names.size()]);
        }
        std::vector<pid_t> running = app.StartTogether(envs);
        ASSERT_EQ(running.size(), starts);
        const std::vector<int> ended = WaitForAllButOne(app, running);
        ASSERT_EQ(running.size(), 1u) << app.Output() << app.Log();
        for (const int status : ended)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == HandedOver) << status;
        ExpectShowRequestsFromTheOthers(app, starts);

        // The launcher they asked for: "Applications", then "Terminal" removed.
        ASSERT_TRUE(places.Root()) << app.Log();
        zyntest::ClickOn(x, places["Applications"]);
        ASSERT_TRUE(places.List("Applications")) << app.Log();
        ASSERT_TRUE(zyntest::RemoveRow(x, places, "Terminal", server.display)) << app.Log();

        ASSERT_EQ(kill(running[0], SIGTERM), 0);
        const int status = app.WaitExit(running[0]);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << app.Output();
        const std::string written = zyntest::ReadFile(app.PathOf("launcher.xml"));
        EXPECT_EQ(written.find("<name>Terminal</name>"), std::string::npos) << written;
        EXPECT_NE(written.find("<name>Applications</name>"), std::string::npos) << written;
    }
}

// The runtime folder, or the folder in /tmp a start without one once kept its lock
// in, cannot be used, in each way a session or another local user can leave it: the
// starts still leave one instance, no box holds its start (with the verbose log on,
// where records of the start before its log file opened reach that file), and nothing
// is written there.
TEST(Startup, AnUnusableRuntimeFolderChangesNothingForTheOneInstance)
{
    namespace fs = std::filesystem;
    const zyntest::TempDir scratch;
    const std::string inTmp = "/tmp/zyn-utils-" + std::to_string(getuid());
    // What the user had there stays aside for the test's length.
    struct Aside {
        std::string path, kept;
        bool moved = false;
        ~Aside()
        {
            std::error_code ec;
            fs::remove_all(path, ec);
            if (moved)
                fs::rename(kept, path, ec);
        }
    } aside{inTmp, inTmp + ".kept-" + std::to_string(getpid())};
    std::error_code ec;
    if (fs::symlink_status(inTmp, ec).type() != fs::file_type::not_found) {
        fs::rename(inTmp, aside.kept, ec);
        ASSERT_FALSE(ec) << ec.message();
        aside.moved = true;
    }
    const std::string file = scratch / "file";
    struct Case {
        const char* name;
        std::vector<std::string> env;
        std::function<void()> make;
        std::string watched; // a file that stays as it was, or a folder that stays empty
    } const cases[] = {
        {"the runtime folder is a file", {"XDG_RUNTIME_DIR=" + file}, [&] { zyntest::WriteFile(file, "mine"); }, file},
        {"the runtime folder cannot be made", {"XDG_RUNTIME_DIR=" + file + "/run"},
         [&] { zyntest::WriteFile(file, "mine"); }, file},
        {"none, and /tmp's is a file", {"XDG_RUNTIME_DIR"}, [&] { zyntest::WriteFile(inTmp, "mine"); }, inTmp},
        {"none, and /tmp's is another user's", {"XDG_RUNTIME_DIR"},
         [&] {
             // A folder of another user's; without the right to give one away, a link
             // someone else put there.
             fs::create_directory(inTmp);
             if (chown(inTmp.c_str(), 65534, 65534) != 0) {
                 fs::remove(inTmp);
                 fs::create_directory(scratch / "theirs");
                 fs::create_directory_symlink(scratch / "theirs", inTmp);
             }
         },
         inTmp},
    };
    const size_t starts = 3;
    AppRunner app;
    app.WriteQuietVerboseCore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(inTmp);
        fs::remove_all(file);
        c.make();
        fs::remove(app.PathOf("Verbose.log"));
        std::vector<pid_t> running = app.StartTogether(starts, c.env);
        ASSERT_EQ(running.size(), starts);
        const std::vector<int> ended = WaitForAllButOne(app, running);
        ASSERT_EQ(running.size(), 1u) << app.Output() << app.Log();
        for (const int status : ended)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == HandedOver) << status;
        ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output() << app.Log();
        ExpectShowRequestsFromTheOthers(app, starts);
        EXPECT_TRUE(zyntest::FindWindow("Zyn Utils Error").empty()) << "a box in the start";
        EXPECT_EQ(app.Log().find("<Error>"), std::string::npos) << app.Log();

        ASSERT_EQ(kill(running[0], SIGTERM), 0);
        const int status = app.WaitExit(running[0]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << app.Output();
        if (fs::is_directory(c.watched))
            EXPECT_TRUE(fs::is_empty(c.watched)) << c.watched;
        else
            EXPECT_EQ(zyntest::ReadFile(c.watched), "mine");
    }
}

// An instance held in its start keeps the claim but takes no show request yet: a
// later start waits for it for about ten seconds, then says so and ends.
TEST(Startup, AStartGivesUpOnAnInstanceThatNeverFinishesItsStart)
{
    AppRunner app;
    app.WriteQuietVerboseCore();
    const pid_t held = app.Start();
    ASSERT_TRUE(zyntest::WaitUntil([&] { return zyntest::ClaimHolder() == held; }, 15000)) << app.Output();
    ASSERT_EQ(kill(held, SIGSTOP), 0);
    if (app.Log().find("Zyn Utils is ready.") != std::string::npos) {
        kill(held, SIGCONT);
        GTEST_SKIP() << "the instance finished its start before it could be held";
    }

    const auto started = std::chrono::steady_clock::now();
    const pid_t next = app.Start();
    const int status = app.WaitExit(next, 30000);
    const auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(kill(held, SIGCONT), 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 255);
    EXPECT_GE(waited, std::chrono::milliseconds(9900));
    EXPECT_NE(app.Output().find("Another instance of Zyn Utils is starting or ending and did not answer within ten "
                                "seconds: this start ends."),
              std::string::npos)
        << app.Output();

    // Let go, the held instance finishes its start as the one instance.
    EXPECT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Log();
    ASSERT_EQ(kill(held, SIGTERM), 0);
    const int end = app.WaitExit(held);
    EXPECT_TRUE(WIFEXITED(end) && WEXITSTATUS(end) == 0) << end;
}

// The crash report is a fresh process of the program started by the crashed one:
// while its box waits for an answer, it does not keep the next start from running.
TEST(Startup, TheCrashReportDoesNotKeepTheNextStartOut)
{
    AppRunner app;
    app.WriteQuietVerboseCore();
    const pid_t pid = app.Start();
    ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output();
    ASSERT_EQ(kill(pid, SIGSEGV), 0);
    ASSERT_TRUE(WIFSIGNALED(app.WaitExit(pid)));
    const std::string box = zyntest::WaitForWindow("Oops!");
    ASSERT_FALSE(box.empty()) << "no \"Oops!\" box";

    std::filesystem::remove(app.PathOf("Verbose.log"));
    const pid_t next = app.Start();
    EXPECT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output() << app.Log();
    zyntest::KillOwnerOf(box);
    ASSERT_EQ(app.WaitExit(next, 0), -1) << "the start ended\n" << app.Output();
    kill(next, SIGTERM);
    EXPECT_NE(app.WaitExit(next), -1);
}

TEST(Startup, CrashReportsOopsAndLeavesInputUsable)
{
    DisplayPtr display(XOpenDisplay(nullptr));
    ASSERT_TRUE(display) << "no X display";
    AppRunner app;
    app.WriteQuietVerboseCore();
    const pid_t pid = app.Start();
    ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output();

    ASSERT_EQ(kill(pid, SIGSEGV), 0);
    const int status = app.WaitExit(pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_NE(app.Output().find("Oops!"), std::string::npos) << app.Output();
    EXPECT_NE(app.Log().find("Zyn Utils was already stopped :("), std::string::npos) << app.Log();

    // Another client can take the pointer and the keyboard at once.
    Display* d = display.get();
    const Window root = DefaultRootWindow(d);
    EXPECT_EQ(XGrabPointer(d, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime), GrabSuccess);
    EXPECT_EQ(XGrabKeyboard(d, root, False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
    XUngrabPointer(d, CurrentTime);
    XUngrabKeyboard(d, CurrentTime);
    XSync(d, False);

    // The report box comes from a fresh process; close it.
    const std::string box = zyntest::WaitForWindow("Oops!");
    EXPECT_FALSE(box.empty()) << "no \"Oops!\" box";
    zyntest::KillOwnerOf(box);
}

// A crash while the toolkit starts, before the program's own start has run a line
// (a module of the toolkit's that dies as it loads), is reported all the same.
TEST(Startup, ACrashWhileTheToolkitStartsIsReported)
{
    AppRunner app;
    app.WriteQuietVerboseCore();
    const pid_t pid = app.Start({"GTK_MODULES=" + std::string(ZYN_BIN_DIR) + "/zyn-crash-module.so"});
    const int status = app.WaitExit(pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status << app.Output();
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_NE(app.Output().find("Oops!: Zyn Utils was already stopped :("), std::string::npos) << app.Output();
    EXPECT_FALSE(std::filesystem::exists(app.PathOf("Verbose.log"))) << "the program's own start never ran";
    const std::string box = zyntest::WaitForWindow("Oops!");
    EXPECT_FALSE(box.empty()) << "no \"Oops!\" box";
    zyntest::KillOwnerOf(box);
}

TEST(Startup, StartWithSystemWritesAnEntryForTheFolderItStartedFrom)
{
    zyntest::TempDir config;
    const std::string entry = config / "autostart/Zyn Utils.desktop";
    const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + config.Path()};
    AppRunner first, second; // the program started from two folders in turn
    for (AppRunner* app : {&first, &second}) {
        SCOPED_TRACE(app->Dir());
        app->WriteQuietVerboseCore("", {{"General/StartWithSystem", "1"}});
        const pid_t pid = app->Start(env);
        ASSERT_TRUE(app->WaitForLog("Zyn Utils is ready.")) << app->Output();
        const std::string text = zyntest::ReadFile(entry);
        EXPECT_NE(text.find("\nExec=\"" + app->Dir() + "/zyn-utils\"\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nPath=" + app->Dir() + "\n"), std::string::npos) << text;
        EXPECT_EQ(zyntest::Shell("desktop-file-validate '" + entry + "' 2>&1; echo rc=$?"), "rc=0\n");
        kill(pid, SIGTERM);
        ASSERT_NE(app->WaitExit(pid), -1);
    }
    second.WriteQuietVerboseCore("", {{"General/StartWithSystem", "0"}});
    std::filesystem::remove(second.PathOf("Verbose.log")); // so the wait below sees this run
    const pid_t pid = second.Start(env);
    ASSERT_TRUE(second.WaitForLog("Zyn Utils is ready.")) << second.Output();
    EXPECT_FALSE(std::filesystem::exists(entry)) << "switched off, the entry is removed";
    kill(pid, SIGTERM);
    ASSERT_NE(second.WaitExit(pid), -1);
}

TEST(Startup, ADisplayWithoutXTestEndsTheStartWithAFatalErrorBoxBeforeAnyFile)
{
    const zyntest::PrivateXServer server({"-extension", "XTEST"});
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    AppRunner app;
    std::filesystem::remove_all(app.PathOf("Configs"));
    const pid_t pid = app.Start({"DISPLAY=" + server.display});

    std::string box;
    ASSERT_TRUE(zyntest::WaitUntil([&] {
        box = zyntest::Shell("DISPLAY=" + server.display + " xdotool search --name '^Fatal Error$' 2>/dev/null");
        return !box.empty();
    }, 15000)) << app.Output();
    EXPECT_FALSE(std::filesystem::exists(app.PathOf("Configs"))) << "\"Core\" is never opened";

    // Close the box as a window manager would; the program then ends.
    DisplayPtr display(XOpenDisplay(server.display.c_str()));
    ASSERT_TRUE(display);
    zyntest::RequestClose(display.get(), std::stoul(box));

    const int status = app.WaitExit(pid);
    ASSERT_TRUE(WIFEXITED(status)) << status << app.Output();
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_FALSE(std::filesystem::exists(app.PathOf("Configs")));
    EXPECT_FALSE(std::filesystem::exists(app.PathOf("Verbose.log")));
}

TEST(Startup, StartsTheUpdaterInItsFolderOnlyWhenAskedAndWhenItExists)
{
    struct Case {
        const char* name;
        bool checkUpdate;
        bool present;
    } const cases[] = {{"on", true, true}, {"off", false, true}, {"missing", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppRunner app;
        app.WriteQuietVerboseCore("", {{"General/CheckUpdate", c.checkUpdate ? "1" : "0"}});
        std::filesystem::remove(app.PathOf("zyn-updater"));
        if (c.present) {
            ASSERT_TRUE(zyntest::WriteFile(app.PathOf("zyn-updater"), "#!/bin/sh\npwd > updater-ran.txt\n"));
            std::filesystem::permissions(app.PathOf("zyn-updater"), std::filesystem::perms(0755));
        }
        const pid_t pid = app.Start();
        ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output();
        const bool started = c.checkUpdate && c.present;
        EXPECT_EQ(app.Log().find("Starting the Updater.") != std::string::npos, started) << app.Log();
        if (started) {
            EXPECT_TRUE(zyntest::WaitUntil([&] { return !zyntest::ReadFile(app.PathOf("updater-ran.txt")).empty(); }));
            EXPECT_EQ(zyntest::ReadFile(app.PathOf("updater-ran.txt")), app.Dir() + "\n");
        }
        kill(pid, SIGTERM);
        const int status = app.WaitExit(pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

// A truncated menu file nested far deeper than any menu is refused and kept, and the
// program starts with the default menu (the XML library crashed freeing such a tree).
TEST(Startup, ADeeplyNestedMenuFileIsKeptAsideAndTheProgramStarts)
{
    AppRunner app;
    app.WriteQuietVerboseCore();
    std::string deep = "<Launcher>";
    for (int i = 0; i < 349000; ++i)
        deep += "<a>";
    ASSERT_TRUE(zyntest::WriteFile(app.PathOf("launcher.xml"), deep));
    const pid_t pid = app.Start();
    ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output() << app.Log();
    EXPECT_NE(app.Log().find("Error parsing xml, elements nested deeper than 1000 levels."), std::string::npos) << app.Log();
    EXPECT_EQ(zyntest::ReadFile(app.PathOf("launcher.xml.bak")), deep);

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const int status = app.WaitExit(pid);
    ASSERT_TRUE(WIFEXITED(status)) << status << app.Output();
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(app.Output().find("Oops!"), std::string::npos) << app.Output();
    EXPECT_NE(zyntest::ReadFile(app.PathOf("launcher.xml")).find("<name>Unkonwn</name>"), std::string::npos);
}

// A box whose text holds a very long path (here a 5000-character XDG_RUNTIME_DIR, where
// the instance lock cannot be made) is no wider than the monitor and shows its text:
// the path is cut in its middle.
TEST(Startup, ABoxWithAVeryLongPathFitsTheMonitorAndShowsItsText)
{
    // The program's folder deep in the file system: its damaged menu file is named in
    // a box, together with its copy, in two unbreakable runs of about 3,500 characters.
    AppRunner app;
    app.WriteQuietVerboseCore();
    zyntest::TempDir top;
    std::filesystem::path deep = top.Path();
    for (int i = 0; i < 14; ++i)
        deep /= std::string(250, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    std::filesystem::copy(app.Dir(), deep, std::filesystem::copy_options::recursive);
    ASSERT_TRUE(zyntest::WriteFile((deep / "launcher.xml").string(), "<Launcher><menu type=\"1\"><item"));
    const pid_t pid = app.Start({}, "zyn-utils", deep.string());
    const std::string found = zyntest::WaitForWindow("Zyn Utils Error");
    ASSERT_FALSE(found.empty()) << app.Output();

    zyntest::DisplayWindows display;
    ASSERT_TRUE(display.IsOk());
    const Window box = std::stoul(found);
    // The session's one monitor is the whole screen.
    const int screenWidth = DisplayWidth(*display, DefaultScreen(*display));
    const int screenHeight = DisplayHeight(*display, DefaultScreen(*display));
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(*display, box, &attributes));
    EXPECT_GT(attributes.width, 0);
    EXPECT_LE(attributes.width, screenWidth);
    // Where it stands, the screen shows the box: its light background and the dark
    // strokes of its text.
    std::string why;
    const auto shown = [&] {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(*display, box, DefaultRootWindow(*display), 0, 0, &x, &y, &child);
        const int left = std::max(x, 0), top = std::max(y, 0);
        const int width = std::min(x + attributes.width, screenWidth) - left;
        const int height = std::min(y + attributes.height, screenHeight) - top;
        zyntest::DisplayWindows::Image screen;
        if (width <= 0 || height <= 0 || !display.ScreenImage(left, top, width, height, screen))
            return (why = "the box is not on the screen"), false;
        size_t light = 0, dark = 0;
        for (const uint32_t pixel : screen.pixels) {
            const uint32_t r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
            light += r >= 0xD0 && g >= 0xD0 && b >= 0xD0;
            dark += r <= 0x60 && g <= 0x60 && b <= 0x60;
        }
        why = std::to_string(light) + " light and " + std::to_string(dark) + " dark of " +
              std::to_string(screen.pixels.size()) + " pixels";
        return light * 2 > screen.pixels.size() && dark > 200;
    };
    EXPECT_TRUE(zyntest::WaitUntil(shown)) << why;
    zyntest::ScreenshotOf(wxRect(0, 0, screenWidth, screenHeight), "box-with-a-long-path.png");

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const int status = app.WaitExit(pid);
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
