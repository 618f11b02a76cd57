#include "RestingState.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "AppShared.h"
#include "ButtonImpl.h"
#include "HotkeyManager.h"
#include "LaunchWindow.h"
#include "SoundManager.h"
#include "SystemPaths.h"
#include "WinFX.h"
#include "ZynObject.h"
#include "ZynUtils.h"
#include "zplat/Clock.h"
#include "zplat/Fonts.h"
#include "zplat/Input.h"
#include "zplat/Session.h"
#include "zplat/Sound.h"
#include "zplat/SystemInfo.h"
#include "zplat/Windows.h"

// Last: its macros (None, Status) would clash with the names above.
#include <X11/Xlib.h>

namespace zyntest {
namespace {

template <class T>
std::string TypeName(const T& object)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
    const std::string out = status == 0 ? name : typeid(object).name();
    std::free(name);
    return out;
}

// The monotonic clock, installed before any test runs.
const zplat::Clock* const MonotonicClock = &zplat::GetClock();

// The lines of one state missing from the other, marked "-" (as it was) and "+" (as it is).
std::string Changes(const std::string& before, const std::string& after)
{
    const auto lines = [](const std::string& text) {
        std::multiset<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out.insert(line);
        return out;
    };
    const std::multiset<std::string> was = lines(before), is = lines(after);
    std::string out;
    for (const std::string& line : was)
        if (!is.count(line))
            out += "- " + line + "\n";
    for (const std::string& line : is)
        if (!was.count(line))
            out += "+ " + line + "\n";
    return out;
}

// One line for each part of the shared state, as it stands now.
std::string RestingState()
{
    std::ostringstream out;
    out << "working folder " << wxGetCwd() << "\nAppDir " << AppDir << "\nStartupDir " << StartupDir << "\n";
    out << "clock " << (&zplat::GetClock() == MonotonicClock ? "monotonic" : "a test's") << "\n";
    // The services' backends: the real ones unless a test installed a fake.
    out << "backends " << TypeName(zplat::GetInput()) << " " << TypeName(zplat::GetSession()) << " "
        << TypeName(zplat::GetWindowService()) << " " << TypeName(zplat::GetSoundPlayer()) << " "
        << TypeName(zplat::GetSystemInfo()) << " " << TypeName(zplat::GetFontLookup()) << "\n";
    out << "hot keys " << (HotkeyEnabledFlag ? "on" : "off") << ", window " << HotkeyManager::GetHotkeyWindow()
        << ", pointer watched " << HotkeyManager::IsHookInstalled() << ", gesture threshold "
        << HotkeyManager::GetGestureThreshold() << "\n";
    out << "settings: animation " << AnimationDuration << " ms, press " << PressInterval << " ms, locking "
        << LockingModeFlag << ", modal " << ModalOpenFlag << ", launch type " << Launch::LaunchMode << ", backdrop "
        << int(Launch::BackdropAlpha) << ", sound " << SoundEnabledFlag << ", update check " << CheckUpdateFlag
        << ", welcome " << ShowSplashFlag << ", launch point " << Launch::LaunchPoint.x << "," << Launch::LaunchPoint.y
        << "\n";
    out << "log target " << wxLog::GetActiveTarget() << ", verbose " << wxLog::GetVerbose() << "\n";
    // Buttons held and lock keys on stay so on the server for the next test's input.
    Display* display = wxGetX11Display();
    Window root, child;
    int rootX, rootY, x, y;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask);
    out << "pointer buttons and modifiers held " << std::hex << mask << std::dec << "\n";
    out << "launcher " << wxGetApp().launcher << ", pointer captured by " << wxWindow::GetCapture() << "\n";
    for (const wxWindow* w : wxTopLevelWindows)
        out << "window " << TypeName(*w) << " \"" << w->GetLabel() << "\"" << (w->IsShown() ? " shown" : "")
            << (wxPendingDelete.Member(w) ? " to be deleted" : "") << "\n";
    return out.str();
}

} // namespace

void DestroyAlertOwner()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (dynamic_cast<EmptyObject*>(w))
            w->Destroy();
}

KeptSettings::KeptSettings()
    : checkUpdate(CheckUpdateFlag), splash(ShowSplashFlag), locking(LockingModeFlag), modal(ModalOpenFlag),
      sound(SoundEnabledFlag), hotkeys(HotkeyEnabledFlag), animation(AnimationDuration), press(PressInterval),
      launchMode(Launch::LaunchMode), launchPoint(Launch::LaunchPoint), backdrop(Launch::BackdropAlpha)
{
}

KeptSettings::~KeptSettings()
{
    CheckUpdateFlag = checkUpdate;
    ShowSplashFlag = splash;
    LockingModeFlag = locking;
    ModalOpenFlag = modal;
    SoundEnabledFlag = sound;
    AnimationDuration = animation;
    PressInterval = press;
    Launch::LaunchMode = launchMode;
    Launch::LaunchPoint = launchPoint;
    Launch::BackdropAlpha = backdrop;
    // The settings pass sets no hot key without a hot-key window, which no test
    // leaves behind: the switch is what there is to give back.
    HotkeyManager::SetEnable(hotkeys);
}

void CheckRestingStateAroundEachTest()
{
    class Check : public testing::EmptyTestEventListener {
        void OnTestStart(const testing::TestInfo&) override { before = RestingState(); }
        // Runs before the result is printed, with the test still current: a failure
        // added here is the test's own.
        void OnTestEnd(const testing::TestInfo&) override
        {
            const std::string after = RestingState();
            if (after != before)
                ADD_FAILURE() << "the test left the shared state changed:\n" << Changes(before, after);
        }
        std::string before;
    };
    testing::UnitTest::GetInstance()->listeners().Append(new Check);
}

} // namespace zyntest
