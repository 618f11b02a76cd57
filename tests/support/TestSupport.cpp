/*
 * Helpers for the gui tests: running the wx event loop until a condition holds, temporary folders
 * and files, comparing pictures, finding X windows by title, and scopes that swap process-wide
 * state. Poll is the loop behind PumpUntil, Drain and WaitUntil: it runs a step, checks the
 * condition, and sleeps 2 ms until a deadline. ScopedAppDir and ScopedActionRunner save the
 * previous value and put it back. ScopedMonitors and FakeSound install a fake and clear it with
 * null on destruction.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <signal.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/gdicmn.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "ConfigImpl.h"
#include "Picture.h"
#include "SoundManager.h"
#include "SystemPaths.h"
#include "zplat/FakeMonitors.h"
#include "zplat/FakeSoundPlayer.h"

#include <fontconfig/fontconfig.h>

// Last: its macros (None, Status) would clash with the names above.
#include <X11/Xlib.h>

namespace zyntest {
namespace {

// Makes each wx assertion a non-fatal failure of the current test, so the test goes on running.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE() << "wx assert: " << cond << " (" << msg << ") at " << file << ":" << line << " in " << func;
}

// The step runs before each check, so a condition that pending events make true is seen on the
// first pass. A timeout of 0 still runs the step and the check once. After the deadline the
// condition is checked once more without a step, and that result is returned.
template <class Step>
bool Poll(const std::function<bool()>& cond, int timeoutMs, Step step)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        step();
        if (cond())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return cond();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

// Frees fontconfig's global state. Nothing may use fontconfig after this call.
void ReleaseFontconfig() { FcFini(); }

void InstallAssertFailure() { wxSetAssertHandler(FailOnAssert); }

void GuardAppDirOfBuild()
{
    class Guard : public testing::Environment {
        // SetUp runs before the first test and TearDown after the last. A Configs folder that was
        // already there is never judged.
        void SetUp() override { existed = std::filesystem::exists(configs); }
        void TearDown() override
        {
            if (existed || !std::filesystem::exists(configs))
                return;
            ADD_FAILURE() << "a test wrote settings into the build's application directory: " << configs;
            std::error_code ec;
            std::filesystem::remove_all(configs, ec); // so that the next run can tell again
        }

        const std::string configs = AppDirOfBuild() + "/Configs";
        bool existed = false;
    };
    testing::AddGlobalTestEnvironment(new Guard);
}

bool PumpUntil(const std::function<bool()>& cond, int timeoutMs)
{
    // Dispatches each event the active loop has pending, runs one idle pass, then processes the
    // events queued on the application. Without an active loop, only the application's queue is
    // processed.
    return Poll(cond, timeoutMs, [] {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
            while (loop->Pending())
                loop->Dispatch();
            loop->ProcessIdle();
        }
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
    });
}

void Drain()
{
    // Stops once neither the loop nor the application has anything pending. PumpUntil's timeout
    // bounds it when new events keep coming.
    PumpUntil([] {
        const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        return (!loop || !loop->Pending()) && !(wxTheApp && wxTheApp->HasPendingEvents());
    });
}

void SyncToolkit()
{
    // The sync comes first, so the server has handled the toolkit connection's requests and its
    // events are queued before Drain dispatches them.
    XSync(wxGetX11Display(), False);
    Drain();
}

bool WaitUntil(const std::function<bool()>& cond, int timeoutMs)
{
    // There is no step, so the wx loop does not run while this waits.
    return Poll(cond, timeoutMs, [] {});
}

TempDir::TempDir()
{
    char pattern[] = "/tmp/zyn-test.XXXXXX";
    // mkdtemp replaces the six X's in place with a unique suffix and creates the folder for the
    // owner only.
    path = mkdtemp(pattern);
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Restores the owner's rights on the folder first, so a test that made it read-only does not
    // stop remove_all. Errors are ignored through ec.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path, ec);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // A file that cannot be opened reads as empty, the same as an empty file.
    out << in.rdbuf();
    return out.str();
}

bool WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // False when the file could not be opened or the write failed.
    return static_cast<bool>(out);
}

wxVector<wxString> IconPaths(const wxString& normal, const wxString& hover, const wxString& press)
{
    wxVector<wxString> paths;
    paths.push_back(normal);
    paths.push_back(hover);
    paths.push_back(press);
    return paths;
}

bool SamePixels(const Picture& a, const Picture& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    // Sizes are compared first, so b's range is as long as a's.
    return std::equal(a.Pixels(), a.Pixels() + static_cast<size_t>(a.GetWidth()) * a.GetHeight(), b.Pixels());
}

// The area is inclusive. For example, (2,3,4,5) checks x from 2 to 5 and y from 3 to 7.
bool SamePixels(const Picture& a, const Picture& b, const wxRect& area)
{
    for (int y = area.y; y <= area.GetBottom(); ++y)
        for (int x = area.x; x <= area.GetRight(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

std::string Shell(const std::string& command)
{
    std::string out;
    // Output is read 255 bytes at a time, and the command's exit status is ignored. The result is
    // empty when popen fails.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out;
}

int SessionScale()
{
    // Unset, non-numeric, 0 or negative values give 1. For example, "abc" gives atoi 0, and so 1.
    const char* scale = getenv("ZYN_SESSION_SCALE");
    const int value = scale ? atoi(scale) : 1;
    return value > 1 ? value : 1;
}

wxPoint OnServer(const wxPoint& p) { return p * SessionScale(); }

// Scales every field. For example, scale 2 turns (10,20,30,40) into (20,40,60,80).
wxRect OnServer(const wxRect& r)
{
    const int s = SessionScale();
    return wxRect(r.x * s, r.y * s, r.width * s, r.height * s);
}

std::string ScreenshotOf(const wxRect& r, const std::string& name, const std::string& display)
{
    // Shots go to a screenshots folder beside the binary's folder, and a name with slashes gets
    // its sub-folders made.
    const std::string dir = std::filesystem::path(ZYN_BIN_DIR).parent_path() / "screenshots";
    const std::string path = dir + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Shell("import " + (display.empty() ? "" : "-display " + display + " ") + "-window root -crop " +
          std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
          std::to_string(r.y) + " +repage '" + path + "'");
    return path;
}

namespace {

// The window's title: its UTF-8 name, or else its plain name.
std::string TitleOf(Display* d, Window w)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // Asks for at most 1024 32-bit units of _NET_WM_NAME as UTF8_STRING, and falls back to WM_NAME
    // when that gives nothing.
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
        data && format == 8)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    char* name = nullptr;
    if (title.empty() && XFetchName(d, w, &name) && name)
        title = name;
    if (name)
        XFree(name);
    return title;
}

// The first window below w (depth first, in stacking order) titled title.
Window FindTitled(Display* d, Window w, const std::string& title, bool onlyShown)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return 0; // gone while the tree was walked
    Window found = 0;
    // Children come bottom first, and a child's subtree is searched before its next sibling. So of
    // two windows with the title, the lower one wins. A matching but unviewable window is searched
    // into.
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attrs;
        if (TitleOf(d, children[i]) == title &&
            (!onlyShown || (XGetWindowAttributes(d, children[i], &attrs) && attrs.map_state == IsViewable)))
            found = children[i];
        else
            found = FindTitled(d, children[i], title, onlyShown);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

std::string FindWindow(const std::string& title, bool onlyShown, const std::string& display)
{
    Display* d = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (!d)
        return "";
    // Windows of other clients come and go while the tree is walked: the errors
    // about those are expected. Xlib's handler is process-wide and GDK has its
    // own: it is put back at once.
    XSync(d, False);
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Window found = FindTitled(d, DefaultRootWindow(d), title, onlyShown);
    // Errors arrive asynchronously. Syncing before the old handler returns makes sure the ignored
    // errors reach the empty handler, not GDK's.
    XSync(d, False);
    XSetErrorHandler(previous);
    XCloseDisplay(d);
    // The XID in decimal, the form the xdotool call in KillOwnerOf takes.
    return found ? std::to_string(found) : "";
}

std::string WaitForWindow(const std::string& title, int timeoutMs)
{
    std::string window;
    // The assignment keeps the last search's result, so the result is empty on timeout.
    WaitUntil([&] { return !(window = FindWindow(title)).empty(); }, timeoutMs);
    return window;
}

void KillOwnerOf(const std::string& window)
{
    // Empty output when the window names no process. strtol stops at the trailing newline.
    const std::string pid = Shell("xdotool getwindowpid " + window + " 2>/dev/null");
    if (!pid.empty())
        kill(static_cast<pid_t>(std::strtol(pid.c_str(), nullptr, 10)), SIGKILL);
}

std::string AppDirOfBuild() { return ZYN_APP_DIR; }

void LinkFromBuild(const std::string& sub, const std::string& dir)
{
    // Throws std::filesystem::filesystem_error when the link cannot be made, for example when one
    // already exists.
    std::filesystem::create_directory_symlink(AppDirOfBuild() + "/" + sub, dir + "/" + sub);
}

ScopedAppDir::ScopedAppDir()
    : oldAppDir(AppDir.utf8_string()), oldStartupDir(StartupDir.utf8_string())
{
    // getcwd with a null buffer allocates the string. "/" stands in when it fails.
    char* cwd = getcwd(nullptr, 0);
    oldCwd = cwd ? cwd : "/";
    free(cwd);
    AppDir = wxString::FromUTF8(dir.Path());
    // Only the path is set: the autostart folder is not created here.
    StartupDir = wxString::FromUTF8(dir / "autostart");
}

ScopedAppDir::~ScopedAppDir()
{
    // Configs are destroyed while AppDir still names the test's folder, before the old paths
    // return. The working folder is put back last, and a failure counts against the test.
    DestroyAllConfigs();
    AppDir = wxString::FromUTF8(oldAppDir);
    StartupDir = wxString::FromUTF8(oldStartupDir);
    if (chdir(oldCwd.c_str()) != 0)
        ADD_FAILURE() << "cannot return to " << oldCwd;
}

ScopedMonitors::ScopedMonitors(const zplat::MonitorLayout& layout)
{
    // The raw pointer is taken before ownership moves to the service, so Change can reach the fake
    // until the destructor clears the service.
    auto fake = std::make_unique<zplat::FakeMonitors>(layout);
    monitors = fake.get();
    zplat::SetMonitorService(std::move(fake));
    zplat::MonitorsChanged();
}

ScopedMonitors::~ScopedMonitors()
{
    zplat::SetMonitorService(nullptr);
    zplat::MonitorsChanged();
}

void ScopedMonitors::Change(const zplat::MonitorLayout& layout) { monitors->Change(layout); }

FakeSound::FakeSound()
{
    auto fake = std::make_unique<zplat::FakeSoundPlayer>();
    player = fake.get();
    zplat::SetSoundPlayer(std::move(fake));
    // The sounds load from the build's application folder whatever AppDir the test set. AppDir and
    // the working folder are put back after loading.
    const wxString appDir = AppDir;
    const wxString cwd = wxGetCwd();
    AppDir = wxString::FromUTF8(AppDirOfBuild());
    loaded = SoundManager::Initial();
    AppDir = appDir;
    wxSetWorkingDirectory(cwd);
    SoundEnabledFlag = true;
}

FakeSound::~FakeSound() { zplat::SetSoundPlayer(nullptr); }

int FakeSound::Count(unsigned type) const { return player->PlayCount(type); }

// Clears the fake's record, so each Count starts again from 0.
void FakeSound::Reset() { player->played.clear(); }

ScopedActionRunner::ScopedActionRunner(ActionRunner answer) : answer(std::move(answer))
{
    // this->answer names the member, because the parameter of the same name has been moved from.
    // Each run is recorded, and the result is false when no answer was given.
    old = SetActionRunner([this](int type, const wxString& command) {
        runs.emplace_back(type, command.utf8_string());
        return this->answer ? this->answer(type, command) : false;
    });
}

ScopedActionRunner::~ScopedActionRunner() { SetActionRunner(std::move(old)); }

} // namespace zyntest
