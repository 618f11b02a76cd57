// What the benches that run the real program share: reading a text file whole
// (the program's log, /proc), a memory figure of its /proc status, and starting
// it in an application folder of its own with its output silenced.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zynbench {

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A "VmRSS:" or "VmHWM:" line of the process's status in MiB, 0 when it cannot be read.
inline double StatusMiB(pid_t pid, const std::string& field)
{
    const std::string status = ReadText("/proc/" + std::to_string(pid) + "/status");
    const size_t at = status.find(field);
    return at == std::string::npos ? 0 : std::stod(status.substr(at + field.size())) / 1024.0;
}

// Numeric field `index` (counted from 1, as proc(5) does) of /proc/<pid>/stat; -1 when unreadable.
inline long long StatField(pid_t pid, int index)
{
    const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')'); // the command name may hold spaces
    if (close == std::string::npos || index < 3)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; fields >> field; ++i)
        if (i == index)
            return std::stoll(field);
    return -1;
}

// Starts dir's zyn-utils with dir as its working folder; the child's pid, -1 on
// failure. With turnLog, the program's event-loop turns are recorded there
// (tools/loopturns.c, preloaded).
inline pid_t StartAppIn(const std::string& dir, const std::string& turnLog = "")
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        if (!turnLog.empty()) {
            setenv("ZYN_LOOP_TURNS", turnLog.c_str(), 1);
            setenv("LD_PRELOAD", ZYN_LOOP_TURNS_LIB, 1);
        }
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr))
            _exit(126);
        execl("./zyn-utils", "zyn-utils", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The build's application folder, or another build's when ZYN_BENCH_APP names one.
inline std::string BenchAppDir()
{
    const char* other = std::getenv("ZYN_BENCH_APP");
    return other ? other : ZYN_APP_DIR;
}

// The turns of the program's event loop as tools/loopturns.c recorded them:
// start and length in ms of CLOCK_MONOTONIC, the clock of steady_clock.
struct LoopTurn {
    double start;
    double length;
    double End() const { return start + length; }
};

inline double MonotonicMs(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

inline std::vector<LoopTurn> ReadTurns(const std::string& path)
{
    std::vector<LoopTurn> turns;
    std::istringstream in(ReadText(path));
    LoopTurn turn{};
    while (in >> turn.start >> turn.length)
        turns.push_back(turn);
    return turns;
}

// The longest turn that ran between from and to (ms); 0 when none was recorded
// (the library records turns of at least half a millisecond).
inline double LongestTurn(const std::vector<LoopTurn>& turns, double from, double to)
{
    double longest = 0;
    for (const LoopTurn& t : turns)
        if (t.End() > from && t.start < to)
            longest = std::max(longest, t.length);
    return longest;
}

// A fresh copy of the application folder with the given settings ("Configs/Core.xml")
// and, unless empty, menu file; the program started in it records its loop's
// turns, ends (SIGKILL) with the object, and the copy goes with it.
class AppCopy {
public:
    AppCopy(const std::string& core, const std::string& menu)
    {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/zyn-bench-app.XXXXXX";
        dir = mkdtemp(pattern);
        fs::copy(BenchAppDir(), dir, fs::copy_options::recursive);
        fs::create_directories(dir + "/Configs");
        std::ofstream(dir + "/Configs/Core.xml") << core;
        if (!menu.empty())
            std::ofstream(dir + "/launcher.xml", std::ios::trunc) << menu;
    }
    ~AppCopy()
    {
        if (pid > 0 && kill(pid, SIGKILL) == 0)
            waitpid(pid, nullptr, 0);
        std::filesystem::remove_all(dir);
    }
    AppCopy(const AppCopy&) = delete;
    AppCopy& operator=(const AppCopy&) = delete;

    pid_t Start() { return pid = StartAppIn(dir, PathOf("turns.log")); }
    // Waits for the program to end; its wait status, or -1 when it still runs after timeoutMs.
    int WaitEnd(int timeoutMs)
    {
        int status = 0;
        for (int waited = 0; waited <= timeoutMs * 10; ++waited) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return status;
            }
            usleep(100);
        }
        return -1;
    }
    std::string Log() const { return ReadText(dir + "/Verbose.log"); }
    std::string PathOf(const std::string& name) const { return dir + "/" + name; }
    std::vector<LoopTurn> Turns() const { return ReadTurns(PathOf("turns.log")); }
    // When the turn of the program's loop that is running began (ms of
    // CLOCK_MONOTONIC); 0 while the loop waits. A turn is in the log only once it ends.
    double TurnRunningSince() const
    {
        double since = 0;
        std::ifstream in(PathOf("turns.log.now"), std::ios::binary);
        return in.read(reinterpret_cast<char*>(&since), sizeof since) ? since : 0;
    }
    // Waits until the turn running at the moment `before` (if any) has ended and is in the log, at most limitMs.
    void WaitTurnEnd(double before, int limitMs) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        for (double since = TurnRunningSince(); since > 0 && since <= before; since = TurnRunningSince()) {
            if (std::chrono::steady_clock::now() >= end)
                return;
            usleep(1000);
        }
    }
    // Waits until no turn of the program's loop over 16 ms (a frame) has ended
    // for quietMs, nor runs for longer (what it defers past its ready line is
    // done), at most limitMs; the end of the last such turn (ms of
    // CLOCK_MONOTONIC), or since when none came after it.
    double WaitLoopQuiet(double since, int quietMs, int limitMs) const
    {
        double last = since;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            // Only what ran after since: the first turn runs from the start.
            for (const LoopTurn& t : Turns())
                if (t.End() - std::max(t.start, since) > 16 && t.End() > last)
                    last = t.End();
            const double now = MonotonicMs(std::chrono::steady_clock::now());
            const double running = TurnRunningSince();
            if (running > 0 && now - std::max(running, since) > 16)
                last = now;
            if (now - last >= quietMs || std::chrono::steady_clock::now() >= end)
                return last;
            usleep(20000);
        }
    }

    std::string dir;
    pid_t pid = -1;
};

} // namespace zynbench
