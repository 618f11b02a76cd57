// Big menus, measured from outside the real program as a user sees them, each
// against the build's default menu in the same run. The fixtures are generated
// (tests/support/GeneratedMenu): 1000 and 5000 root icon items; one root item
// whose list has 3000 rows; both together (5000 root items, the first with the
// 3000 rows). Two yardsticks beside them: 8 root items (ten with the built-in
// groups), a column that scrolls and slides in item after item; and 300, a
// column just long enough that its opening slide ends on its first step (a
// stagger of more items than milliseconds): what that one step costs, apart
// from the column's length.
//
// BM_Open: the launcher opened by its hot key (Ctrl+Alt+Z, root menu at 300, 250),
// the first open after each start and the later ones: the longest turn of the
// program's event loop from the key until the screen is still again (the end
// of the opening animation), recorded by tools/loopturns.c preloaded into the
// program, and the key until the first root item is on screen (mapped, above
// opacity 0, and painted by the compositor, seen by another X client); with
// the key until that item was mapped (..._item_mapped), which parts that time
// between the program with the X server and the compositor. Where the
// first root item opens a list (the default menu's "Applications", the 3000
// rows), the same two figures for a click on it until its first row is on screen
// (list_clicks_lost counts clicks that opened no list within 10 s).
//
// BM_Floor: the compositor's part of that key to the first item. A bare client
// (BareLauncher) on the same key plays the open's first steps with one item
// window, as the default menu's first step maps, and with six, as a column
// that ends its slide on the first step maps its whole view; the six's
// median against the one's (six_windows_item_to_one) is what such a column
// can be expected to cost over the default menu. It runs first, and BM_Open
// then gives each fixture's key to the first item against it as well
// (..._item_to_floor): against the six windows for the columns whose first
// step maps their whole view, against the one for the others.
//
// BM_End: SIGTERM until the program has ended, with the menu file written whole,
// at five moments after the start: right after the ready line (the work it
// defers still running), hidden, while the launcher opens, open, and while it
// closes. The end must come within 0.5 s with the launcher hidden, and within
// the close animation (250 ms) plus 0.5 s with it shown (over_bound counts the
// ends that came later).
//
// Each figure is given as its median and worst (..._median_ms, ..._worst_ms);
// ..._to_default is the median's ratio to the default menu's in the same run.
//
//   ./scripts/session.sh -- build/bin/zyn-bench-bigmenu [--benchmark_filter=...]
// ZYN_BENCH_APP=<folder> runs the program of another build's application folder;
// ZYN_BENCH_STARTS (3: starts of each fixture in BM_Open, rounds of the five
// moments in BM_End) and ZYN_BENCH_OPENS (6 opens a start) set how many.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "AppRunner.h"
#include "BareLauncher.h"
#include "Counters.h"
#include "GeneratedMenu.h"
#include "ProcessFiles.h"
#include "ProgramWatch.h"

namespace {

using zynbench::ProgramWatch;
using zynbench::ReportMedianWorst;

const char Hotkey[] = "  <config catalog=\"Hotkey\">\n"
                      "    <property key=\"Enable\" value=\"1\"/>\n"
                      "    <property key=\"HotkeyType\" value=\"3\"/>\n"
                      "    <property key=\"HotkeyChar\" value=\"Z\"/>\n"
                      "  </config>\n";

// A quiet start (verbose log, no splash, no update check), the root menu at a fixed place, the hot key.
const std::string Core = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Core>\n" +
                         zyntest::AppRunner::QuietVerboseCatalogs({{"Appearance/LaunchType", "1"}}, Hotkey) + "</Core>\n";

// How long any one step may take: the program before big menus were mended
// took 20 s and more for some of them.
constexpr int LimitMs = 120000;
constexpr int ClickLimitMs = 10000;

// The root menu's place (launch type 1).
constexpr int RootX = 300, RootY = 250;
constexpr int CloseAnimationMs = 250;

// Presses the hot key and holds it: the key until the first root item is on
// screen, and until it was mapped; then until the screen is still, when asked.
void PressHotKey(ProgramWatch& watch, bool untilStill, double& itemMs, double* mappedMs)
{
    // The root column's windows: in its place, not the backdrop nor a desktop widget.
    watch.Mark([](const std::string&, const XWindowAttributes& a) { return a.x == RootX && a.width < 1000; });
    watch.Modifiers(true);
    watch.Key(XK_z, true);
    watch.RunUntilItemOnScreen(LimitMs);
    if (untilStill)
        watch.RunUntilStill(150, LimitMs);
    itemMs = watch.ItemOnScreenMs();
    if (mappedMs)
        *mappedMs = watch.ItemMappedMs();
}

struct Fixture {
    const char* name;
    zyntest::MenuShape shape; // rootItems 0: the build's default menu
    bool wholeView;           // the first step of its open maps the whole view (BM_Floor's six windows)
};

const Fixture Fixtures[] = {
    {"default", {0, 0, 0}, false},
    {"root1000", {1000, 0, 0}, true},
    {"root5000", {5000, 0, 0}, true},
    {"list3000", {1, 3000, 1}, false},
    {"both", {5000, 3000, 1}, true},
    {"root8", {8, 0, 0}, false},
    {"root300", {300, 0, 0}, true},
};

std::string MenuOf(const Fixture& f) { return f.shape.rootItems ? zyntest::GeneratedMenu(f.shape) : std::string(); }

std::string DefaultMenu() { return zynbench::ReadText(zynbench::BenchAppDir() + "/launcher.xml"); }

// The names of the rows of the first list of a menu file.
std::set<std::string> FirstListRows(const std::string& menu)
{
    std::set<std::string> rows;
    const size_t start = menu.find("<menu type=\"3\">");
    if (start == std::string::npos)
        return rows;
    const std::string list = menu.substr(start, menu.find("</menu>", start) - start);
    const std::regex name("<name>([^<]*)</name>");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), name); it != std::sregex_iterator(); ++it)
        rows.insert((*it)[1]);
    return rows;
}

// The items a menu file holds, every level.
size_t ItemCount(const std::string& menu)
{
    size_t count = 0;
    for (size_t at = menu.find("<item"); at != std::string::npos; at = menu.find("<item", at + 1))
        ++count;
    return count;
}

// One start of the program with the fixture; ready once it says so and its
// loop has had no turn over 16 ms for half a second (what it defers is done).
struct Run {
    explicit Run(const Fixture& f) : app(Core, MenuOf(f)) {}

    bool Start(bool settle = true)
    {
        if (!watch.Open() || app.Start() <= 0)
            return false;
        for (int i = 0; i < 60000 && app.Log().find("Zyn Utils is ready.") == std::string::npos; ++i)
            usleep(1000);
        if (app.Log().find("Zyn Utils is ready.") == std::string::npos)
            return false;
        if (settle) {
            app.WaitLoopQuiet(zynbench::MonotonicMs(ProgramWatch::Clock::now()), 500, LimitMs);
            watch.RunUntilStill(200, LimitMs);
        }
        return true;
    }

    // The longest turn of the program's loop from the mark until now, a turn
    // still running now waited for (the screen can be still while the program
    // is stuck in one).
    double LongestTurnSinceMark() const
    {
        const double now = zynbench::MonotonicMs(ProgramWatch::Clock::now());
        app.WaitTurnEnd(now, LimitMs);
        return zynbench::LongestTurn(app.Turns(), zynbench::MonotonicMs(watch.MarkTime()), now);
    }

    // Presses the hot key; the key until an item is on screen, and the longest
    // turn until the screen is still (when asked to wait for that).
    void PressKey(double& itemMs, double& longestMs, bool untilStill = true, double* mappedMs = nullptr)
    {
        PressHotKey(watch, untilStill, itemMs, mappedMs);
        longestMs = LongestTurnSinceMark();
        watch.Key(XK_z, false);
        watch.Modifiers(false);
    }

    // Clicks the first root item; until one of rows is on screen, and the longest turn until still.
    void ClickFirstItem(const std::set<std::string>& rows, double& rowMs, double& longestMs)
    {
        watch.MovePointer(RootX + 20, RootY + 20);
        watch.RunUntilStill(100, LimitMs);
        watch.Mark([&](const std::string& name, const XWindowAttributes&) { return rows.count(name) > 0; });
        watch.Button(true);
        watch.Button(false);
        // A click the program took for something else (the loaded machine's
        // timing) opens no list: counted as lost, without waiting long for it.
        watch.RunUntilItemOnScreen(ClickLimitMs);
        watch.RunUntilStill(150, LimitMs);
        rowMs = watch.ItemOnScreenMs();
        longestMs = LongestTurnSinceMark();
    }

    // Presses the hot key and lets the screen settle (the launcher toggles).
    void Toggle()
    {
        watch.Mark(nullptr);
        watch.Chord();
        watch.RunUntilStill(150, LimitMs);
    }

    zynbench::AppCopy app;
    ProgramWatch watch;
};

// The medians of the default menu, once measured in this run: the yardstick of the others.
std::map<std::string, double> defaultMedians;
// BM_Floor's medians of the key to the first window on screen, one window and
// six, once measured in this run (it runs first).
double floorMedians[2] = {0, 0};

void Report(benchmark::State& state, const Fixture& f, const std::string& name, const std::vector<double>& ms)
{
    if (ms.empty())
        return;
    const double median = ReportMedianWorst(state, ms, name + "_", "_ms");
    if (f.shape.rootItems == 0)
        defaultMedians[name] = median;
    else if (defaultMedians.count(name) && defaultMedians[name] > 0)
        state.counters[name + "_to_default"] = median / defaultMedians[name];
    const double floor = floorMedians[f.wholeView];
    if (floor > 0 && (name == "first_open_item" || name == "later_open_item"))
        state.counters[name + "_to_floor"] = median / floor;
}

int EnvCount(const char* name, int otherwise)
{
    const char* value = std::getenv(name);
    return value && std::atoi(value) > 0 ? std::atoi(value) : otherwise;
}

const int Starts = EnvCount("ZYN_BENCH_STARTS", 3);
const int OpensPerStart = EnvCount("ZYN_BENCH_OPENS", 6);

void BM_Open(benchmark::State& state, const Fixture& f)
{
    const std::string menu = f.shape.rootItems ? MenuOf(f) : DefaultMenu();
    const std::set<std::string> rows = FirstListRows(menu);
    std::vector<double> firstItem, firstTurn, laterItem, laterTurn, rowItem, rowTurn, firstMapped, laterMapped;
    int lostClicks = 0;
    for (auto _ : state) {
        Run run(f);
        if (!run.Start()) {
            state.SkipWithError("the program did not start (is DISPLAY a session of scripts/session.sh?)");
            return;
        }
        for (int open = 0; open < OpensPerStart; ++open) {
            double item = -1, turn = 0, mapped = -1;
            run.PressKey(item, turn, true, &mapped);
            if (item < 0) {
                state.SkipWithError("no root item came on screen");
                return;
            }
            (open == 0 ? firstItem : laterItem).push_back(item);
            (open == 0 ? firstTurn : laterTurn).push_back(turn);
            (open == 0 ? firstMapped : laterMapped).push_back(mapped);
            if (!rows.empty()) {
                double row = -1, rowLongest = 0;
                run.ClickFirstItem(rows, row, rowLongest);
                if (row < 0) {
                    ++lostClicks;
                } else {
                    rowItem.push_back(row);
                    rowTurn.push_back(rowLongest);
                }
            }
            run.Toggle();
        }
        state.SetIterationTime(1);
    }
    Report(state, f, "first_open_item", firstItem);
    Report(state, f, "first_open_longest_turn", firstTurn);
    Report(state, f, "later_open_item", laterItem);
    Report(state, f, "later_open_longest_turn", laterTurn);
    Report(state, f, "first_open_item_mapped", firstMapped);
    Report(state, f, "later_open_item_mapped", laterMapped);
    Report(state, f, "list_row", rowItem);
    Report(state, f, "list_longest_turn", rowTurn);
    if (!rows.empty())
        state.counters["list_clicks_lost"] = lostClicks;
}

// The compositor's own part: a bare client (BareLauncher) opened by the same
// key, its shows alternating between one item window and six mapped with the
// backdrop's first tick, measured as the program's opens are. What the six
// cost over the one is what a column that ends its slide on the first step
// (249 items and more) can be expected to cost over the default menu.
void BM_Floor(benchmark::State& state)
{
    std::vector<double> item[2], mapped[2];
    for (auto _ : state) {
        zynbench::BareLauncher bare(RootX, RootY);
        ProgramWatch watch;
        if (!watch.Open() || !bare.Start()) {
            state.SkipWithError("the bare client did not start (is DISPLAY a session of scripts/session.sh?)");
            return;
        }
        watch.RunUntilStill(200, LimitMs);
        for (int show = 0; show < 2 * OpensPerStart; ++show) {
            double itemMs = -1, mappedMs = -1;
            PressHotKey(watch, true, itemMs, &mappedMs);
            watch.Key(XK_z, false);
            watch.Modifiers(false);
            if (itemMs < 0) {
                state.SkipWithError("no window of the bare client came on screen");
                return;
            }
            const int many = zynbench::BareLauncher::ItemsOfShow(show) == zynbench::BareLauncher::ManyItems;
            item[many].push_back(itemMs);
            mapped[many].push_back(mappedMs);
            watch.Mark(nullptr);
            watch.Chord();
            watch.RunUntilStill(150, LimitMs);
        }
        state.SetIterationTime(1);
    }
    floorMedians[0] = ReportMedianWorst(state, item[0], "one_window_item_", "_ms");
    floorMedians[1] = ReportMedianWorst(state, item[1], "six_windows_item_", "_ms");
    ReportMedianWorst(state, mapped[0], "one_window_item_mapped_", "_ms");
    ReportMedianWorst(state, mapped[1], "six_windows_item_mapped_", "_ms");
    if (floorMedians[0] > 0)
        state.counters["six_windows_item_to_one"] = floorMedians[1] / floorMedians[0];
}

enum Moment { JustReady, Hidden, Opening, Open, Closing };
const char* const MomentNames[] = {"just_ready", "hidden", "opening", "open", "closing"};

void BM_End(benchmark::State& state, const Fixture& f)
{
    const std::string menu = f.shape.rootItems ? MenuOf(f) : DefaultMenu();
    // The built-in entries are never written.
    const size_t items = ItemCount(menu);
    std::vector<double> ends[5];
    int late = 0;
    for (auto _ : state) {
        for (int m = JustReady; m <= Closing; ++m) {
            Run run(f);
            if (!run.Start(m != JustReady)) {
                state.SkipWithError("the program did not start (is DISPLAY a session of scripts/session.sh?)");
                return;
            }
            // Opening: the first root item is on screen; open: the screen is still
            // after that; closing: the compositor has painted the first step of the close.
            if (m >= Opening) {
                double item = -1, longest = 0;
                run.PressKey(item, longest, m >= Open);
                if (item < 0) {
                    state.SkipWithError("no root item came on screen");
                    return;
                }
            }
            if (m == Closing) {
                run.watch.Chord();
                run.watch.RunUntilPainted(LimitMs);
            }
            const auto sent = ProgramWatch::Clock::now();
            kill(run.app.pid, SIGTERM);
            const int status = run.app.WaitEnd(LimitMs);
            const double took = ProgramWatch::Ms(ProgramWatch::Clock::now() - sent);
            if (status == -1) {
                state.SkipWithError("the program did not end");
                return;
            }
            const std::string written = zynbench::ReadText(run.app.PathOf("launcher.xml"));
            if (ItemCount(written) != items || written.find("</Launcher>") == std::string::npos) {
                state.SkipWithError("the menu file was not written whole");
                return;
            }
            ends[m].push_back(took);
            const bool shown = m >= Opening;
            if (took > 500 + (shown ? CloseAnimationMs : 0))
                ++late;
        }
        state.SetIterationTime(1);
    }
    for (int m = JustReady; m <= Closing; ++m)
        Report(state, f, std::string("end_") + MomentNames[m], ends[m]);
    state.counters["over_bound"] = late;
}

const bool registered = [] {
    benchmark::RegisterBenchmark("BM_Floor", BM_Floor)
        ->UseManualTime()
        ->Iterations(Starts)
        ->Unit(benchmark::kMillisecond);
    for (const Fixture& f : Fixtures)
        benchmark::RegisterBenchmark((std::string("BM_Open/") + f.name).c_str(), BM_Open, f)
            ->UseManualTime()
            ->Iterations(Starts)
            ->Unit(benchmark::kMillisecond);
    for (const Fixture& f : Fixtures)
        benchmark::RegisterBenchmark((std::string("BM_End/") + f.name).c_str(), BM_End, f)
            ->UseManualTime()
            ->Iterations(Starts)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
