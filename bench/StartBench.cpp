// The real program's start, as a user's session starts it: from the start of
// the process until it is ready, and its resident memory then, with the
// default menu and the three desktop widgets on (the splash and the update
// check off), and again with a generated menu of 1000 entries (10 icons of
// 100 rows each). Ready means "Zyn Utils is ready." in its verbose log and
// no turn of its event loop over 16 ms after that (work it defers past the
// line counts), as tools/loopturns.c preloaded into the program records its
// turns; the line alone is given too (ready_line_ms). Each run uses a fresh copy of the
// application directory; the first run warms the caches and is not counted.
//   ./scripts/session.sh -- build/bin/zyn-bench-start [--benchmark_...]
// ZYN_BENCH_APP=<folder> times the program of another build's application folder.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include "AppRunner.h"
#include "Counters.h"
#include "GeneratedMenu.h"
#include "ProcessFiles.h"

namespace {

using Clock = std::chrono::steady_clock;

double RssMiB(pid_t pid) { return zynbench::StatusMiB(pid, "VmRSS:"); }

// A quiet start: verbose log, no splash, no update check.
const std::string Core =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Core>\n" + zyntest::AppRunner::QuietVerboseCatalogs() + "</Core>\n";

struct Run {
    double readyLineMs = -1;
    double readyMs = -1;
    double rssMiB = 0;
    bool menuReadWhole = true; // no copy of an unreadable menu file was kept
};

// One start in a fresh copy of the application folder, with menu as its menu
// file unless empty; ends the program after the measurement.
Run StartOnce(const std::string& menu = "")
{
    zynbench::AppCopy app(Core, menu);
    Run run;
    const auto start = Clock::now();
    const pid_t pid = app.Start();
    while (Clock::now() - start < std::chrono::seconds(20)) {
        if (app.Log().find("Zyn Utils is ready.") != std::string::npos) {
            const double line = zynbench::MonotonicMs(Clock::now());
            run.readyLineMs = line - zynbench::MonotonicMs(start);
            // Ready once no turn over 16 ms has ended for half a second.
            const double ready = app.WaitLoopQuiet(line, 500, 10000);
            run.readyMs = ready - zynbench::MonotonicMs(start);
            run.rssMiB = RssMiB(pid);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    run.menuReadWhole = !std::filesystem::exists(app.PathOf("launcher.xml.bak"));
    kill(pid, SIGTERM);
    app.WaitEnd(30000);
    return run;
}

void Report(benchmark::State& state, std::vector<double> values, const std::string& name)
{
    zynbench::ReportMedianWorst(state, std::move(values), name + "_", "");
}

void Measure(benchmark::State& state, const std::string& menu)
{
    StartOnce(menu); // warms the caches
    std::vector<double> line, ready, rss;
    for (auto _ : state) {
        const Run run = StartOnce(menu);
        if (run.readyMs < 0) {
            state.SkipWithError("the program did not get ready (is DISPLAY a session of scripts/session.sh?)");
            return;
        }
        if (!run.menuReadWhole) {
            state.SkipWithError("the program did not read the whole menu file");
            return;
        }
        state.SetIterationTime(run.readyMs / 1000.0);
        line.push_back(run.readyLineMs);
        ready.push_back(run.readyMs);
        rss.push_back(run.rssMiB);
    }
    Report(state, line, "ready_line_ms");
    Report(state, ready, "ready_ms");
    Report(state, rss, "rss_mib");
}

void BM_StartToReady(benchmark::State& state) { Measure(state, ""); }
BENCHMARK(BM_StartToReady)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// 10 icons of 100 rows each.
void BM_StartToReadyWith1000Entries(benchmark::State& state) { Measure(state, zyntest::GeneratedMenu({10, 100, 10})); }
BENCHMARK(BM_StartToReadyWith1000Entries)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
