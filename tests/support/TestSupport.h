// Shared helpers of the tests: event-driven waits, temporary directories, the
// application directory, and toolkit asserts turned into test failures.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/vector.h>

#include "AppShared.h"
#include "zplat/Clock.h"

class Picture;
class wxLog;

namespace zplat {
class FakeMonitors;
class FakeSoundPlayer;
struct MonitorLayout;
}

namespace zyntest {

// Turns toolkit asserts into test failures.
void InstallAssertFailure();
// Fails the run when the build's application directory gains a "Configs" folder
// while it runs: tests keep their settings in directories of their own.
void GuardAppDirOfBuild();

// Runs the toolkit's pending events (gui tests) and polls cond every few
// milliseconds until it holds or timeoutMs passed; returns the last answer.
// Frees fontconfig's configuration, which it keeps for the life of the process,
// as a test program without the toolkit's text stack ends (that stack would
// still hold patterns of it).
void ReleaseFontconfig();

bool PumpUntil(const std::function<bool()>& cond, int timeoutMs = 5000);
// The same without the toolkit's events (unit and e2e tests).
bool WaitUntil(const std::function<bool()>& cond, int timeoutMs = 5000);
// Handles every event, pending event and idle call the toolkit has in hand.
void Drain();
// A marker through the X server for the toolkit's connection: when its round trip
// returns, every event the server sent before has been read; then Drain.
void SyncToolkit();

// A fresh directory under /tmp, removed with its content on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path; }
    std::string operator/(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

std::string ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const std::string& content);

// The three icon paths of an item (normal, hover, press), as its editor takes them.
wxVector<wxString> IconPaths(const wxString& normal, const wxString& hover = "", const wxString& press = "");

// Same size and the same pixels.
bool SamePixels(const Picture& a, const Picture& b);
// The same pixels inside area, which both pictures cover.
bool SamePixels(const Picture& a, const Picture& b, const wxRect& area);

// Runs a shell command and gives its standard output.
std::string Shell(const std::string& command);
// The desktop's scale the session runs at (scripts/session.sh --scale N): the
// X server's (device) pixels per pixel of the toolkit's, each way; 1 without.
int SessionScale();
// A point or rectangle in the toolkit's pixels, where the X server has it.
wxPoint OnServer(const wxPoint& p);
wxRect OnServer(const wxRect& r);

// Writes the screen's rect (of the display named, or the session's) to
// build/screenshots/name (name may hold a folder) for review; the path written.
std::string ScreenshotOf(const wxRect& r, const std::string& name, const std::string& display = "");

// The X id of the first window titled exactly title, or "" when there is none;
// with onlyShown, of the first one that is shown. On the session's display, or
// on the one named (":N").
std::string FindWindow(const std::string& title, bool onlyShown = false, const std::string& display = "");
// The same, waiting up to timeoutMs for one to appear.
std::string WaitForWindow(const std::string& title, int timeoutMs = 15000);
// Kills the process that shows window (an X window id), when there is one.
void KillOwnerOf(const std::string& window);

// The application directory the build assembled.
std::string AppDirOfBuild();
// Makes the build's application folder sub ("Images", "Fonts" ...) readable as dir/sub.
void LinkFromBuild(const std::string& sub, const std::string& dir);

// Points AppDir (and StartupDir) at a fresh temporary directory for its lifetime,
// and closes every configuration opened meanwhile without keeping the caller's
// working directory changed.
class ScopedAppDir {
public:
    ScopedAppDir();
    ~ScopedAppDir();
    const std::string& Path() const { return dir.Path(); }
    std::string operator/(const std::string& name) const { return dir / name; }

private:
    TempDir dir;
    std::string oldAppDir, oldStartupDir, oldCwd;
};

// A hand-driven clock, installed for its lifetime (a failed assertion's early
// return included).
class HandClock : public zplat::ManualClock {
public:
    HandClock() { zplat::SetClock(this); }
    ~HandClock() override { zplat::SetClock(nullptr); }
    HandClock(const HandClock&) = delete;
    HandClock& operator=(const HandClock&) = delete;
};

// Installs a fake sound player for its lifetime and loads the build's event
// sounds, so a test can check which sounds were played: Count(SOUND_ALERT).
class FakeSound {
public:
    FakeSound();
    ~FakeSound();
    int Count(unsigned type) const;
    void Reset(); // forgets what was played
    bool loaded = false; // every sound of the build loaded

private:
    zplat::FakeSoundPlayer* player; // installed, owned by the platform layer
};

// Installs fake monitors for its lifetime, laid out as given; the toolkit's
// come back after it, and whoever watches the monitors hears of each change.
class ScopedMonitors {
public:
    explicit ScopedMonitors(const zplat::MonitorLayout& layout);
    ~ScopedMonitors();
    ScopedMonitors(const ScopedMonitors&) = delete;
    ScopedMonitors& operator=(const ScopedMonitors&) = delete;
    // The monitors change to layout, as the toolkit tells it.
    void Change(const zplat::MonitorLayout& layout);

private:
    zplat::FakeMonitors* monitors; // installed, owned by the platform layer
};

// Sets the hook through which items and the About page run their actions, for
// its lifetime (the one before comes back after it): each run is recorded, then
// answered by answer (false, running nothing, without one).
class ScopedActionRunner {
public:
    explicit ScopedActionRunner(ActionRunner answer = nullptr);
    ~ScopedActionRunner();
    ScopedActionRunner(const ScopedActionRunner&) = delete;
    ScopedActionRunner& operator=(const ScopedActionRunner&) = delete;

    std::vector<std::pair<int, std::string>> runs; // type and command of each run

private:
    ActionRunner answer;
    ActionRunner old;
};

} // namespace zyntest
