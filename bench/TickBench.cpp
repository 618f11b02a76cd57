// The animation ticks of the launcher as it opens and closes with the build's
// default menu on the session's screen (1920 x 1080 under scripts/session.sh):
// every turn of the event loop (its events, then the idle pass) while the
// backdrop fades and the root menu's items slide, timed and with its
// allocations counted: the turns that run a
// tick (compose what changed and push it), the first three of them on their
// own (the windows mapped just before make them the slowest), and the other
// turns; then the ticks alone: each animator's Notify, which is the compose
// and the push of one frame.
//   ./scripts/session.sh -- build/bin/zyn-bench-tick
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <utility>
#include <cstdlib>
#include <new>
#include <vector>

#include <wx/app.h>
#include <wx/image.h>

#include "BenchSupport.h"
#include "BitmapManager.h"
#include "ButtonImpl.h"
#include "FontManager.h"
#include "LaunchWindow.h"
#include "MenuImpl.h"
#include "SystemPaths.h"
#include "WinFX.h"
#include "AllocationCounter.h"

namespace {

using zynbench::allocations;

using zynbench::Clock;
using zynbench::Ms;

// Where the program keeps its launcher; the bench's lives for the whole run.
LaunchWindow* Held = nullptr;

LaunchWindow* Launcher()
{
    static LaunchWindow* launcher = [] {
        AppDir = ZYN_APP_DIR;
        EnterAppDir();
        if (!FontManager::Initial() || !BitmapManager::Initial())
            return static_cast<LaunchWindow*>(nullptr);
        return zynbench::ReadyAsTheProgramDoes(new LaunchWindow(Held));
    }();
    return launcher;
}

bool Animating(LaunchWindow& launcher)
{
    return launcher.animator.IsRunning() || (launcher.tray->menu && launcher.tray->menu->animator.IsRunning());
}

// What the turns of one animation took: those that ran a tick (the backdrop's
// alpha or the first item's place changed), and the others (the toolkit's own
// events: exposures, configure and map notifications).
struct Turns {
    std::vector<double> ms;
    std::vector<double> allocs;
    std::vector<double> laterAllocs; // after the first animation: its faces and lists are made once
    std::vector<double> firstMs; // the first three ticks
    std::vector<double> otherMs;
};

// The state a tick changes.
std::pair<int32_t, int> Drawn(LaunchWindow& launcher)
{
    const MenuImpl* menu = launcher.tray->menu;
    const int y = menu && !menu->items.empty() ? menu->items.front()->GetPosition().y : 0;
    return {launcher.GetFrame()->alpha, y};
}

// Runs the event loop until the animation ends, each turn timed and its allocations counted.
void RunAnimation(LaunchWindow& launcher, Turns& turns, bool first)
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    const auto start = Clock::now();
    size_t ticks = 0;
    while (Animating(launcher) && Ms(Clock::now() - start) < 3000) {
        if (!loop->Pending()) {
            wxTheApp->ProcessPendingEvents();
            wxMilliSleep(1);
            continue;
        }
        const auto drawn = Drawn(launcher);
        const long before = allocations.load();
        const auto t0 = Clock::now();
        loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle(); // as the toolkit's loop does once the turn's events are handled
        const double took = Ms(Clock::now() - t0);
        const long allocated = allocations.load() - before;
        if (Drawn(launcher) == drawn) {
            turns.otherMs.push_back(took);
            continue;
        }
        turns.ms.push_back(took);
        turns.allocs.push_back(static_cast<double>(allocated));
        if (!first)
            turns.laterAllocs.push_back(static_cast<double>(allocated));
        if (ticks++ < 3)
            turns.firstMs.push_back(took);
    }
}

using zynbench::Settle;

void ReportAllocs(benchmark::State& state, std::vector<double>& allocs, const std::string& name)
{
    std::sort(allocs.begin(), allocs.end());
    if (allocs.empty())
        return;
    state.counters[name + "allocs_median"] = allocs[allocs.size() / 2];
    state.counters[name + "allocs_worst"] = allocs.back();
}

// Opening and closing the launcher: every event-loop turn of both animations.
void BM_LauncherTurns(benchmark::State& state)
{
    LaunchWindow* launcher = Launcher();
    if (!launcher) {
        state.SkipWithError("cannot load the build's theme and fonts");
        return;
    }
    wxTheApp->SetTopWindow(launcher);
    Turns open, close;
    std::vector<double> showCall;
    for (auto _ : state) {
        const bool first = showCall.empty();
        const auto request = Clock::now();
        launcher->Toggle();
        showCall.push_back(Ms(Clock::now() - request));
        RunAnimation(*launcher, open, first);
        state.SetIterationTime(Ms(Clock::now() - request) / 1000.0);
        Settle();
        launcher->Toggle();
        RunAnimation(*launcher, close, first);
        zynbench::PumpUntil([&] { return !launcher->IsShown(); });
        Settle();
    }
    zynbench::ReportTimes(state, open.ms, "open_tick_turn_");
    zynbench::ReportTimes(state, open.firstMs, "open_first3_tick_turn_");
    ReportAllocs(state, open.allocs, "open_tick_turn_");
    ReportAllocs(state, open.laterAllocs, "later_open_tick_turn_");
    zynbench::ReportTimes(state, open.otherMs, "open_other_turn_");
    zynbench::ReportTimes(state, close.ms, "close_tick_turn_");
    ReportAllocs(state, close.allocs, "close_tick_turn_");
    ReportAllocs(state, close.laterAllocs, "later_close_tick_turn_");
    zynbench::ReportTimes(state, close.otherMs, "close_other_turn_");
    zynbench::ReportTimes(state, showCall, "show_call_");
}
BENCHMARK(BM_LauncherTurns)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// One tick of each animator by hand while the opening animation runs: the
// compose and the push of a frame without the rest of the event loop.
void BM_LauncherTicks(benchmark::State& state)
{
    LaunchWindow* launcher = Launcher();
    if (!launcher) {
        state.SkipWithError("cannot load the build's theme and fonts");
        return;
    }
    std::vector<double> ms, allocs;
    for (auto _ : state) {
        launcher->Toggle();
        MenuImpl* menu = launcher->tray->menu;
        while (Animating(*launcher)) {
            const long before = allocations.load();
            const auto t0 = Clock::now();
            if (launcher->animator.IsRunning())
                launcher->animator.Notify();
            if (menu && menu->animator.IsRunning())
                menu->animator.Notify();
            const double took = Ms(Clock::now() - t0);
            const long allocated = allocations.load() - before; // before the lists below grow
            ms.push_back(took);
            allocs.push_back(static_cast<double>(allocated));
            // The rest of the frame: what the server sent back (no timer runs here).
            zynbench::Pump();
            const auto next = t0 + std::chrono::milliseconds(AnimationTickMs);
            while (Clock::now() < next)
                wxMilliSleep(1);
        }
        state.SetIterationTime(ms.empty() ? 0 : ms.back() / 1000.0);
        Settle();
        launcher->Toggle();
        zynbench::PumpUntil([&] { return !Animating(*launcher) && !launcher->IsShown(); });
        Settle();
    }
    zynbench::ReportTimes(state, ms, "tick_");
    ReportAllocs(state, allocs, "tick_");
}
BENCHMARK(BM_LauncherTicks)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!zynbench::StartToolkit(argc, argv, "zyn-bench-tick"))
        return 1;
    wxInitAllImageHandlers();
    benchmark::RunSpecifiedBenchmarks();
    delete Launcher();
    zynbench::StopToolkit();
    return 0;
}
