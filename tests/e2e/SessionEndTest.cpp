// The end of the session while something went wrong: a box nobody answers, a
// save that fails. The program still ends, its files are whole, and what failed
// is said in the log and on standard error.
#include <gtest/gtest.h>

// Before Xlib, whose macros (None) would clash with the toolkit's names.
#include "LauncherPlaces.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <grp.h>
#include <sys/fanotify.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppRunner.h"
#include "PrivateXServer.h"
#include "WriteCases.h"
#include "XClient.h"

using zyntest::AppRunner;
using zyntest::ReadFile;
using zyntest::WaitUntil;

namespace {

// Ends the program through the session and checks it left the loop and saved what it
// could, ending with exitStatus: 1 when a save failed.
void EndSession(AppRunner& app, pid_t pid, int exitStatus = 0)
{
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const int status = app.WaitExit(pid);
    ASSERT_NE(status, -1) << "still running after the end of the session\n" << app.Output() << app.Log();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), exitStatus) << app.Output();
    EXPECT_NE(app.Log().find("Exiting..."), std::string::npos) << app.Log();
}

// Writes zeros to path until the file system is full.
void FillUp(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(1 << 16, '\0');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, block.data(), 1) > 0) {
    }
    close(fd);
}

// A group other than the user's own that a file of the user's can be given; -1 when
// there is none.
gid_t AnotherGroup()
{
    std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
    groups.resize(static_cast<size_t>(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    if (geteuid() == 0)
        groups.push_back(4242); // any group at all
    for (const gid_t group : groups)
        if (group != getegid())
            return group;
    return static_cast<gid_t>(-1);
}

// Holds every open of a file in the folders given until it has looked at the file:
// the mode and group each file whose name starts with one of the prefixes had when
// it was opened (a new file: when it was created). Without the right to watch
// (fanotify needs the administrator's), IsOk is false.
class OpenWatch {
public:
    explicit OpenWatch(const std::vector<std::string>& folders)
    {
        fd = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_NONBLOCK, O_RDONLY | O_CLOEXEC);
        for (const std::string& folder : folders)
            if (fd >= 0 && fanotify_mark(fd, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD, folder.c_str()) != 0) {
                close(fd);
                fd = -1;
            }
    }
    ~OpenWatch()
    {
        if (fd >= 0)
            close(fd); // lets any open still held go on
    }
    bool IsOk() const { return fd >= 0; }
    struct Seen {
        mode_t mode;
        gid_t group;
    };
    // Answers the opens waiting now; the files of the prefixes are kept by name.
    void Answer(const std::vector<std::string>& prefixes)
    {
        char buffer[4096];
        ssize_t length;
        while (fd >= 0 && (length = read(fd, buffer, sizeof buffer)) > 0) {
            for (auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer); FAN_EVENT_OK(event, length);
                 event = FAN_EVENT_NEXT(event, length)) {
                char path[PATH_MAX] = {};
                const std::string link = "/proc/self/fd/" + std::to_string(event->fd);
                const ssize_t size = readlink(link.c_str(), path, sizeof path - 1);
                const std::string name = size > 0 ? std::filesystem::path(std::string(path, size)).filename().string() : "";
                struct stat st{};
                for (const std::string& prefix : prefixes)
                    if (name.rfind(prefix, 0) == 0 && fstat(event->fd, &st) == 0)
                        seen[name] = {static_cast<mode_t>(st.st_mode & 07777), st.st_gid};
                fanotify_response allow{event->fd, FAN_ALLOW};
                EXPECT_EQ(write(fd, &allow, sizeof allow), static_cast<ssize_t>(sizeof allow));
                close(event->fd);
            }
        }
    }
    std::map<std::string, Seen> seen;

private:
    int fd = -1;
};

// A small file system of the test's own in place of the folder dir, holding what dir
// held, until the object goes. Mounting needs the administrator's right: IsOk is
// false without it.
class OwnFileSystem {
public:
    explicit OwnFileSystem(const std::string& dir) : dir(dir)
    {
        namespace fs = std::filesystem;
        fs::copy(dir, held.Path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        mounted = mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=48m") == 0;
        if (!mounted)
            error = std::strerror(errno);
        else
            fs::copy(held.Path(), dir, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }
    ~OwnFileSystem()
    {
        if (mounted)
            umount2(dir.c_str(), MNT_DETACH);
    }
    bool IsOk() const { return mounted; }
    bool MakeReadOnly() { return mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

    std::string error;

private:
    std::string dir;
    zyntest::TempDir held;
    bool mounted = false;
};

ino_t InodeOf(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

// The X server goes away under a running program (the end of a plain window-manager
// session, a crash of the server): the menu edit, the widget switched from "Plug-ins"
// and the dragged widget are written as the end of the session writes them, the loss
// is said on standard error and in the verbose log, and the program ends with a
// failure status.
TEST(SessionEnd, TheDisplayLostStillWritesTheMenuAndTheSettings)
{
    auto server = std::make_unique<zyntest::PrivateXServer>();
    ASSERT_FALSE(server->display.empty()) << "Xvfb did not start";
    const std::string display = server->display;
    AppRunner app;
    const std::string picture = app.PathOf("red.png");
    zyntest::Shell("convert -size 120x90 xc:'#FF0000' '" + picture + "'");
    app.WriteQuietVerboseCore("", {{"Appearance/LaunchType", "1"},
                                   {"Hotkey/HotkeyType", "3"}, // Ctrl+Alt+Z
                                   {"Hotkey/HotkeyChar", "Z"},
                                   {"Plugin/ImageWidgetPosX", "100"},
                                   {"Plugin/ImageWidgetPosY", "100"},
                                   {"Plugin/ImageWidgetPath", picture}});
    const std::string menu = ReadFile(app.PathOf("launcher.xml"));
    ASSERT_NE(menu.find("<name>Terminal</name>"), std::string::npos);
    const pid_t pid = app.Start({"DISPLAY=" + display});
    ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output() << app.Log();
    {
        zyntest::XClient x(display);
        ASSERT_TRUE(x);
        const auto shown = [&](const std::string& title) { return zyntest::Shown(title, display); };
        // The menu as the program read it: the launcher writes its tree back each time it closes.
        const std::string original = app.PathOf("default-launcher.xml");
        ASSERT_TRUE(zyntest::WriteFile(original, menu));
        zyntest::Places places(*x, original, app.PathOf("Images/background/alert.png"), display);
        const auto launcherUp = [&] {
            // Away from the items: a hovered item shows its information panel, a window of the same name.
            x.MoveTo(780, 20);
            x.Chord({XK_Control_L, XK_Alt_L}, XK_z);
            return places.Root();
        };
        const auto launcherGone = [&] {
            return WaitUntil([&] { return shown("Zyn Utils - Launcher").IsEmpty(); });
        };

        // The image widget dragged by (150, 100).
        ASSERT_TRUE(WaitUntil([&] { return shown("Image Widget").GetPosition() == wxPoint(100, 100); })) << app.Log();
        x.MoveTo(110, 110);
        x.Button(Button1, true);
        for (int i = 1; i <= 5; ++i)
            x.MoveTo(110 + 30 * i, 110 + 20 * i);
        x.Button(Button1, false);
        ASSERT_TRUE(WaitUntil([&] { return shown("Image Widget").GetPosition() == wxPoint(250, 200); })) << app.Log();

        // "Plug-ins", "HP Bar": the HP bar switched off.
        ASSERT_TRUE(launcherUp()) << app.Log();
        zyntest::ClickOn(x, places["Plug-ins"]);
        // The widgets are hidden while the launcher is up: the one window shown by this name is the row.
        ASSERT_TRUE(places.List("Plug-ins")) << app.Log();
        zyntest::ClickOn(x, places["HP Bar"]);
        ASSERT_TRUE(launcherGone()) << "the launcher goes after the entry's action";

        // "Applications", a long press on "Terminal", "Remove".
        ASSERT_TRUE(launcherUp()) << app.Log();
        zyntest::ClickOn(x, places["Applications"]);
        ASSERT_TRUE(places.List("Applications")) << app.Log();
        ASSERT_TRUE(zyntest::RemoveRow(x, places, "Terminal", display)) << app.Log();
    } // the test's own connection goes before the server

    server.reset();
    const int status = app.WaitExit(pid);
    ASSERT_NE(status, -1) << "still running without its display\n" << app.Output() << app.Log();
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << app.Output();
    EXPECT_NE(WEXITSTATUS(status), 0);
    const std::string line = "The connection to the display was lost: the menu and the settings are written";
    EXPECT_NE(app.Output().find(line), std::string::npos) << app.Output();
    EXPECT_NE(app.Log().find("<Error> " + line), std::string::npos) << app.Log();

    const std::string written = ReadFile(app.PathOf("launcher.xml"));
    EXPECT_EQ(written.find("<name>Terminal</name>"), std::string::npos) << written;
    EXPECT_NE(written.find("<name>Applications</name>"), std::string::npos) << written;
    const std::string core = ReadFile(app.PathOf("Configs/Core.xml"));
    for (const char* property : {"<property key=\"EnableHPBar\" value=\"0\"/>",
                                 "<property key=\"ImageWidgetPosX\" value=\"250\"/>",
                                 "<property key=\"ImageWidgetPosY\" value=\"200\"/>",
                                 "<property key=\"MonitorPosX\" value=\"640\"/>",
                                 "<property key=\"Name\" value=\"Zyn Utils\"/>"})
        EXPECT_NE(core.find(property), std::string::npos) << property << "\n" << core;
}

// An error box from the start is still open: the end answers it, writes the
// settings and the menu, and keeps the file that could not be read.
TEST(SessionEnd, AnOpenErrorBoxDoesNotHoldTheEnd)
{
    AppRunner app;
    app.WriteQuietVerboseCore();
    ASSERT_TRUE(zyntest::WriteFile(app.PathOf("launcher.xml"), "not a menu"));
    const std::string core = ReadFile(app.PathOf("Configs/Core.xml"));
    const pid_t pid = app.Start();
    ASSERT_FALSE(zyntest::WaitForWindow("Zyn Utils Error").empty()) << app.Output() << app.Log();

    EndSession(app, pid);
    EXPECT_TRUE(zyntest::WaitForWindow("Zyn Utils Error", 0).empty()) << "the box outlived the program";
    EXPECT_EQ(ReadFile(app.PathOf("launcher.xml.bak")), "not a menu");
    EXPECT_NE(ReadFile(app.PathOf("launcher.xml")).find("<Launcher>"), std::string::npos);
    EXPECT_NE(ReadFile(app.PathOf("Configs/Core.xml")), core) << "the settings were not written at the end";
}

// A menu that cannot be written at the end is reported without a box that would hold
// the end, and the program's status says the end lost data.
TEST(SessionEnd, AFailedSaveAtTheEndIsReportedAndTheProgramEnds)
{
    AppRunner app;
    app.WriteQuietVerboseCore();
    const pid_t pid = app.Start();
    ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output() << app.Log();
    // A folder in the menu file's place, which cannot be kept aside: every name for a copy is taken.
    std::filesystem::remove(app.PathOf("launcher.xml"));
    std::filesystem::create_directory(app.PathOf("launcher.xml"));
    for (int n = 0; n < 100; ++n)
        zyntest::WriteFile(app.PathOf("launcher.xml.bak" + (n ? "." + std::to_string(n) : std::string())), "copy");

    EndSession(app, pid, 1);
    const std::string message =
        "Cannot write \"launcher.xml\": it is no regular file and cannot be kept aside (too many copies).";
    EXPECT_NE(app.Log().find("<Error> " + message), std::string::npos) << app.Log();
    EXPECT_NE(app.Output().find(message), std::string::npos) << app.Output();
    EXPECT_NE(ReadFile(app.PathOf("Configs/Core.xml")).find("\"Application\""), std::string::npos);
}

// A full disk at the end: both files stay as they were, both failures are said, and
// the program ends with a failure status.
TEST(SessionEnd, AFullDiskKeepsTheOldFiles)
{
    AppRunner app;
    const std::string dir = app.Dir();
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=48m") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    struct Unmount {
        std::string dir;
        ~Unmount() { umount2(dir.c_str(), MNT_DETACH); }
    } unmount{dir};
    namespace fs = std::filesystem;
    fs::copy(zyntest::AppDirOfBuild(), dir, fs::copy_options::recursive);
    app.WriteQuietVerboseCore();
    // The log and the output live elsewhere, so that they can still tell what failed.
    const zyntest::TempDir elsewhere;
    for (const char* name : {"Verbose.log", "output.txt"})
        fs::create_symlink(elsewhere / name, app.PathOf(name));
    const std::string core = ReadFile(app.PathOf("Configs/Core.xml"));
    const std::string menu = ReadFile(app.PathOf("launcher.xml"));
    const pid_t pid = app.Start();
    ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output() << app.Log();
    FillUp(app.PathOf("filler"));

    EndSession(app, pid, 1);
    EXPECT_EQ(ReadFile(app.PathOf("launcher.xml")), menu);
    EXPECT_EQ(ReadFile(app.PathOf("Configs/Core.xml")), core);
    EXPECT_EQ(zyntest::FreshTemporariesOf(app.PathOf("launcher.xml")), std::vector<std::string>{});
    EXPECT_EQ(zyntest::FreshTemporariesOf(app.PathOf("Configs/Core.xml")), std::vector<std::string>{});
    const std::string output = app.Output();
    EXPECT_NE(output.find("Cannot write \"launcher.xml\": No space left on device."), std::string::npos) << output;
    EXPECT_NE(output.find("Can not save \"Configs/Core.xml\": No space left on device."), std::string::npos) << output;
    EXPECT_NE(app.Log().find("<Error> Can not save \"Configs/Core.xml\""), std::string::npos) << app.Log();
}

// The folders of the menu and the settings made read-only while the program runs:
// each save that cannot write leaves its old file and is said on standard error, the
// other writes its file, and one failed save is enough for the failure status.
TEST(SessionEnd, ASaveThatCannotWriteInAReadOnlyFolderEndsWithAFailureStatus)
{
    struct Case {
        const char* name;
        bool menuFails, settingsFail;
    } const cases[] = {
        {"both folders read-only", true, true},
        {"the menu's folder read-only", true, false},
        {"the settings' folder read-only", false, true},
    };
    const std::string menuFailed = "Cannot write \"launcher.xml\": Read-only file system.";
    const std::string settingsFailed = "Can not save \"Configs/Core.xml\": Read-only file system.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppRunner app;
        app.WriteQuietVerboseCore();
        // Its log and output live elsewhere, so that nothing is open for writing there.
        const zyntest::TempDir elsewhere;
        for (const char* name : {"Verbose.log", "output.txt"}) {
            ASSERT_TRUE(zyntest::WriteFile(elsewhere / name, ""));
            std::filesystem::create_symlink(elsewhere / name, app.PathOf(name));
        }
        OwnFileSystem folder(app.Dir());
        if (!folder.IsOk())
            GTEST_SKIP() << "cannot mount a small file system here: " << folder.error;
        OwnFileSystem configs(app.PathOf("Configs"));
        ASSERT_TRUE(configs.IsOk()) << configs.error;
        const std::string menu = ReadFile(app.PathOf("launcher.xml"));
        const std::string core = ReadFile(app.PathOf("Configs/Core.xml"));
        const ino_t menuFile = InodeOf(app.PathOf("launcher.xml"));
        const pid_t pid = app.Start();
        ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output() << app.Log();
        if (c.menuFails) {
            ASSERT_TRUE(folder.MakeReadOnly()) << std::strerror(errno);
        }
        if (c.settingsFail) {
            ASSERT_TRUE(configs.MakeReadOnly()) << std::strerror(errno);
        }

        EndSession(app, pid, 1);
        const std::string output = app.Output();
        EXPECT_EQ(output.find(menuFailed) != std::string::npos, c.menuFails) << output;
        EXPECT_EQ(output.find(settingsFailed) != std::string::npos, c.settingsFail) << output;
        // A menu written anew is a new file (its items' ids change too).
        EXPECT_EQ(InodeOf(app.PathOf("launcher.xml")) == menuFile, c.menuFails);
        if (c.menuFails) {
            EXPECT_EQ(ReadFile(app.PathOf("launcher.xml")), menu);
        }
        EXPECT_EQ(ReadFile(app.PathOf("Configs/Core.xml")) == core, c.settingsFail);
    }
}

// An error logged just before the end and still waiting for its box (here the
// settings file refused at the start, with the end asked for before the first box
// could show) goes to standard error: no box opens, and the end writes both files.
TEST(SessionEnd, AnErrorWaitingForItsBoxGoesToStandardErrorAndTheEndGoesOn)
{
    AppRunner app;
    app.WriteCore("");
    ASSERT_TRUE(zyntest::WriteFile(app.PathOf("Configs/Core.xml"), "not a configuration"));
    std::filesystem::remove(app.PathOf("launcher.xml"));
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, app.PathOf("Configs").c_str(), IN_CREATE | IN_MOVED_TO), 0);
    const pid_t pid = app.Start();

    // The moment the refused file is kept aside, its error is logged and waits for a box.
    const std::string kept = app.PathOf("Configs/Core.xml.bak");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!std::filesystem::exists(kept) && std::chrono::steady_clock::now() < until) {
        pollfd event{watch, POLLIN, 0};
        if (poll(&event, 1, 100) > 0) {
            char events[4096];
            ASSERT_GT(read(watch, events, sizeof events), 0);
        }
    }
    close(watch);
    ASSERT_TRUE(std::filesystem::exists(kept)) << app.Output();
    ASSERT_EQ(kill(pid, SIGTERM), 0);

    const int status = app.WaitExit(pid);
    ASSERT_NE(status, -1) << "the end waits on a box";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(app.Output().find("\"Configs/Core.xml\" is not a readable configuration"), std::string::npos)
        << app.Output();
    EXPECT_NE(ReadFile(app.PathOf("Configs/Core.xml")).find("\"Application\""), std::string::npos);
    EXPECT_NE(ReadFile(app.PathOf("launcher.xml")).find("<Launcher>"), std::string::npos);
    EXPECT_TRUE(zyntest::FindWindow("Zyn Utils Error").empty()) << "a box outlived the program";
}

// A start while the running instance ends (held in its end here, as the save of a
// big menu holds it) is not taken by the ending instance: it waits for that end
// and becomes the one instance.
TEST(SessionEnd, AStartDuringTheEndBecomesTheOneInstance)
{
    AppRunner app;
    // A slow fade: the launcher's close outlasts the test's look at the log.
    app.WriteQuietVerboseCore("", {{"Appearance/AnimateSpeed", "1"}});
    const pid_t ending = app.Start();
    ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output() << app.Log();
    ASSERT_NE(app.WaitExit(app.Start()), -1) << "a show request"; // the launcher is up: its close fades
    ASSERT_TRUE(app.WaitForLog("A second start asked for the launcher.")) << app.Log();

    ASSERT_EQ(kill(ending, SIGTERM), 0);
    ASSERT_TRUE(app.WaitForLog("Shutting down...")) << app.Log();
    ASSERT_EQ(kill(ending, SIGSTOP), 0);
    const pid_t next = app.Start();
    // The new start has looked for the instance: it asked the ending one and ended,
    // or it waits for the claim.
    int nextStatus = -1;
    ASSERT_TRUE(WaitUntil([&] { return (nextStatus = app.WaitExit(next, 0)) != -1 || zyntest::ClaimsInstance(next); }, 15000));
    ASSERT_EQ(kill(ending, SIGCONT), 0);
    ASSERT_EQ(nextStatus, -1) << "the new start handed over to the ending instance and ended";

    const int status = app.WaitExit(ending);
    ASSERT_NE(status, -1) << app.Log();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The new instance's own start, in a log of its own, once the old one has written its files.
    ASSERT_TRUE(WaitUntil([&] {
        const std::string log = app.Log();
        return log.find("Zyn Utils is ready.") != std::string::npos && log.find("Shutting down...") == std::string::npos;
    }, 15000)) << app.Output() << app.Log();
    EXPECT_TRUE(app.WaitForReadyOnDisplay());
    EXPECT_EQ(app.WaitExit(next, 0), -1) << "the new instance runs";
    // Said before its log file was open, written to it once it was.
    EXPECT_NE(app.Log().find("<Info> Another instance of Zyn Utils was starting or ending: this start waited "),
              std::string::npos)
        << app.Log();
    EndSession(app, next);
}


// A save gives the new content the old file's mode and group, so a private menu or
// settings file stays private; while the new content is written it is never open to
// more users than the old file was.
TEST(SessionEnd, TheSavesKeepEachFilesModeAndGroupAndNeverOpenItWider)
{
    const gid_t group = AnotherGroup();
    for (const mode_t mode : {0600, 0640, 0444}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        AppRunner app;
        app.WriteQuietVerboseCore();
        const std::vector<std::string> files = {app.PathOf("launcher.xml"), app.PathOf("Configs/Core.xml")};
        std::map<std::string, gid_t> groups;
        for (const std::string& file : files) {
            ASSERT_EQ(chmod(file.c_str(), mode), 0);
            if (group != static_cast<gid_t>(-1)) {
                ASSERT_EQ(chown(file.c_str(), static_cast<uid_t>(-1), group), 0);
            }
            struct stat st{};
            ASSERT_EQ(stat(file.c_str(), &st), 0);
            groups[file] = st.st_gid;
        }
        const std::string core = ReadFile(app.PathOf("Configs/Core.xml"));
        const pid_t pid = app.Start();
        ASSERT_TRUE(app.WaitForLog("Zyn Utils is ready.")) << app.Output() << app.Log();

        // Nothing of the test may open a file of the folders while they are watched: it would wait on itself.
        auto watch = std::make_unique<OpenWatch>(std::vector<std::string>{app.Dir(), app.PathOf("Configs")});
        const bool watched = watch->IsOk();
        const std::vector<std::string> temporaries = {"launcher.xml.tmp.", "Core.xml.tmp."};
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        int status = -1;
        WaitUntil([&] {
            watch->Answer(temporaries);
            return (status = app.WaitExit(pid, 0)) != -1;
        }, 15000);
        const std::map<std::string, OpenWatch::Seen> seen = watch->seen;
        watch.reset();
        ASSERT_NE(status, -1) << "still running after the end of the session";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_NE(ReadFile(app.PathOf("Configs/Core.xml")), core) << "the settings were not written at the end";
        for (const std::string& file : files) {
            struct stat st{};
            ASSERT_EQ(stat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode) << file;
            EXPECT_EQ(st.st_gid, groups[file]) << file;
        }
        if (!watched) {
            std::cout << "[ note     ] cannot watch the saves as they write (fanotify): only their end is checked\n";
            continue;
        }
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string& prefix = temporaries[i];
            const auto temporary = std::find_if(seen.begin(), seen.end(),
                                                [&](const auto& entry) { return entry.first.rfind(prefix, 0) == 0; });
            ASSERT_NE(temporary, seen.end()) << "no save went through a file \"" << prefix << "XXXXXX\"";
            // Its owner is the old file's: what counts is what the group and the others may do.
            EXPECT_EQ(temporary->second.mode & 077 & ~mode, 0u)
                << temporary->first << " was created " << std::oct << temporary->second.mode;
            if (temporary->second.mode & 070) {
                EXPECT_EQ(temporary->second.group, groups[files[i]]) << temporary->first;
            }
        }
    }
}
