// The launcher opening as a user sees it, measured from outside the program,
// on the X server as users run it and on one started with malloc tunables,
// side by side. The bench starts one private session per server setting
// (scripts/session.sh, with and without --xserver-tunables) and needs no
// session around it:
//   build/bin/zyn-bench-open
// In each, the real program runs from a copy of the build's application
// directory with the hot key Ctrl+Alt+Z; the bench is another X client that
// presses the key through XTest and watches the composited screen (damage on
// the root window plus one probe pixel on the backdrop, away from the menus)
// until the darkened backdrop shows: any change of that pixel counts. The
// floor is a bare X client's full-screen window under the same compositor,
// mapped until the same pixel changes. Every round measures, in each session
// in turn (the order alternates), one open and one map of the bare window, so
// the floor is measured in the same moments as the opens it is compared with;
// the program starts again every few opens, and the first open after each
// start is reported apart. The server's page faults per open are counted too:
// a server that gave a freed full-screen pixmap back to the system faults one
// in again on a later map. Each runs twice: the opens follow each other as
// soon as the screen is still (/0), and after a second and a half of quiet
// (/1500), as a user's open mostly comes.
// --scale=N runs the sessions on a desktop scaled N times (scripts/session.sh
// --scale N: the screen N times 1920x1080 and GDK_SCALE=N for the program);
// the bare window is then the whole screen in the device's pixels too.
// The figures go to a table per run, both server settings side by side; the
// benchmark's own time column is the mean of all opens of both settings.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppRunner.h"
#include "BenchSupport.h"
#include "ProcessFiles.h"

namespace {

using zynbench::Clock;
using zynbench::Ms;

// On the backdrop, clear of the root menu (launch type 1 puts it at 300, 250),
// the tray (bottom right) and the notifications (top right).
constexpr int ProbeX = 1100, ProbeY = 120;
constexpr int OpensPerStart = 5;
constexpr int Starts = 20;
constexpr int Rounds = Starts * OpensPerStart;
// What the opens are to reach against the floor's median.
constexpr double ReachAll = 1.1, ReachFirst = 1.2;
// Opens, or floor maps, that may fail to show within their time before the run gives up.
constexpr int MaxFailures = 5;
// The desktop's scale of the sessions (--scale=N).
int DesktopScale = 1;

const char Hotkey[] = "  <config catalog=\"Hotkey\">\n"
                      "    <property key=\"Enable\" value=\"1\"/>\n"
                      "    <property key=\"HotkeyType\" value=\"3\"/>\n"
                      "    <property key=\"HotkeyChar\" value=\"Z\"/>\n"
                      "  </config>\n";

// A private session of scripts/session.sh, held open by a command that tells
// the bench its display, its X server and its bus, then waits for the bench's
// end (the end of its input).
class Session {
public:
    Session(std::string label, bool tunables) : label(std::move(label)), tunables(tunables) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session()
    {
        if (hold >= 0)
            close(hold); // the holding command ends, and the session with it
        if (pid > 0 && !Reap(10000)) {
            kill(pid, SIGTERM);
            Reap(10000);
        }
    }

    bool Start()
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return false;
        const std::string script = std::string(ZYN_SOURCE_DIR) + "/scripts/session.sh";
        pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            setenv("ZYN_BUILD_DIR", ZYN_BINARY_DIR, 1);
            unsetenv("ZYN_XSERVER_TUNABLES");
            const char* tell = "printf '%s\\n%s\\n%s\\n%s\\n' \"$DISPLAY\" \"$ZYN_XSERVER_PID\" "
                               "\"$DBUS_SESSION_BUS_ADDRESS\" \"$ZYN_XSERVER_SETTING\"; exec cat >/dev/null";
            const std::string scale = std::to_string(DesktopScale);
            std::vector<const char*> argv = {script.c_str()};
            if (tunables)
                argv.push_back("--xserver-tunables");
            if (DesktopScale > 1)
                argv.insert(argv.end(), {"--scale", scale.c_str()});
            argv.insert(argv.end(), {"--", "sh", "-c", tell, nullptr});
            execv(script.c_str(), const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        hold = in[1];
        std::array<std::string, 4> lines;
        const bool told = pid > 0 && ReadLines(out[0], lines);
        close(out[0]);
        if (!told)
            return false;
        display = lines[0];
        server = static_cast<pid_t>(atoi(lines[1].c_str()));
        bus = lines[2];
        setting = lines[3];
        return !display.empty();
    }

    // The environment the program gets in this session.
    std::vector<std::string> Environment() const
    {
        std::vector<std::string> env = {"DISPLAY=" + display, "DBUS_SESSION_BUS_ADDRESS=" + bus, "GDK_BACKEND=x11",
                                        "NO_AT_BRIDGE=1", "GDK_SCALE"};
        if (DesktopScale > 1)
            env.back() = "GDK_SCALE=" + std::to_string(DesktopScale);
        return env;
    }

    long long ServerFaults() const { return server > 0 ? zynbench::StatField(server, 10) : -1; }

    const std::string label;
    std::string display, bus, setting;
    pid_t server = 0;

private:
    // Reads the lines the holding command writes, for at most 20 s.
    static bool ReadLines(int fd, std::array<std::string, 4>& lines)
    {
        std::string text;
        const auto end = Clock::now() + std::chrono::seconds(20);
        size_t count = 0;
        while (count < lines.size() && Clock::now() < end) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            char buffer[512];
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            text.append(buffer, static_cast<size_t>(got));
            count = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
        }
        if (count < lines.size())
            return false;
        size_t at = 0;
        for (std::string& line : lines) {
            const size_t end = text.find('\n', at);
            line = text.substr(at, end - at);
            at = end + 1;
        }
        return true;
    }

    bool Reap(int ms)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    bool tunables;
    pid_t pid = -1;
    int hold = -1;
};

// The bench's own X connection to a session: XTest key presses, and the screen
// as the compositor paints it.
class Screen {
public:
    bool Open(const std::string& display)
    {
        d = XOpenDisplay(display.c_str());
        int error = 0;
        if (!d || !XDamageQueryExtension(d, &damageEvent, &error))
            return false;
        damage = XDamageCreate(d, DefaultRootWindow(d), XDamageReportNonEmpty);
        ctrl = XKeysymToKeycode(d, XK_Control_L);
        alt = XKeysymToKeycode(d, XK_Alt_L);
        key = XKeysymToKeycode(d, XK_z);
        // The X server's first key event of a session takes it about 11 ms
        // (the first open's key reached the program 11.6 ms after the press,
        // every later one in under a millisecond); a user's server has long
        // seen its first key, so the modifiers go down and up once first.
        Modifiers(true);
        Modifiers(false);
        XSync(d, False);
        return true;
    }
    ~Screen()
    {
        if (bare)
            XDestroyWindow(d, bare);
        if (colormap)
            XFreeColormap(d, colormap);
        if (d)
            XCloseDisplay(d);
    }

    uint32_t Probe()
    {
        XImage* image = XGetImage(d, DefaultRootWindow(d), ProbeX, ProbeY, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    // Waits for the next paint (a damage event) for at most ms; true when one came.
    bool WaitDamage(int ms)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            while (XPending(d)) {
                XEvent ev;
                XNextEvent(d, &ev);
                if (ev.type == damageEvent + XDamageNotify) {
                    XDamageSubtract(d, damage, 0, 0);
                    return true;
                }
            }
            const int left = static_cast<int>(Ms(end - Clock::now()));
            if (left <= 0)
                return false;
            pollfd fd{ConnectionNumber(d), POLLIN, 0};
            poll(&fd, 1, left);
        }
    }

    // Waits until the screen has stopped changing: no paint for quietMs.
    void Settle(int quietMs = 250, int limitMs = 5000)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        while (WaitDamage(quietMs) && Clock::now() < end) {
        }
    }

    void Modifiers(bool down)
    {
        XTestFakeKeyEvent(d, ctrl, down, CurrentTime);
        XTestFakeKeyEvent(d, alt, down, CurrentTime);
        XSync(d, False);
    }
    void Key(bool down)
    {
        XTestFakeKeyEvent(d, key, down, CurrentTime);
        XFlush(d);
    }

    // Runs act, then ms until the probe pixel differs from `from` on screen,
    // or a negative value when it never does within limitMs.
    template <class Act>
    double UntilProbeLeaves(uint32_t from, Act act, int limitMs = 3000)
    {
        while (WaitDamage(0)) {
        }
        const auto start = Clock::now();
        act();
        while (Ms(Clock::now() - start) < limitMs) {
            WaitDamage(1); // a paint, or one millisecond: the probe is read either way
            if (Probe() != from)
                return Ms(Clock::now() - start);
        }
        return -1;
    }

    // Runs act, then waits until the probe shows `to`.
    template <class Act>
    bool UntilProbeIs(uint32_t to, Act act, int limitMs = 5000)
    {
        act();
        const auto start = Clock::now();
        while (Ms(Clock::now() - start) < limitMs) {
            WaitDamage(5);
            if (Probe() == to)
                return true;
        }
        return false;
    }

    // Presses the hot key; ms until the probe pixel leaves `from`.
    double PressUntilProbeLeaves(uint32_t from)
    {
        Modifiers(true);
        const double took = UntilProbeLeaves(from, [&] { Key(true); });
        Key(false);
        Modifiers(false);
        return took;
    }

    // Presses the hot key until the probe shows `to` (the launcher hidden again).
    bool PressUntilProbeIs(uint32_t to)
    {
        return UntilProbeIs(to, [&] {
            Modifiers(true);
            Key(true);
            Key(false);
            Modifiers(false);
        });
    }

    // The floor: a bare client's full-screen window, its content a translucent
    // colour the server holds (as the backdrop's is), mapped until it shows,
    // then unmapped. ms until the probe left `desktop`, negative when it never did.
    double MapBare(uint32_t desktop)
    {
        if (!bare && !MakeBare())
            return -1;
        const double took = UntilProbeLeaves(desktop, [&] {
            XMapWindow(d, bare);
            XFlush(d);
        });
        Settle();
        const bool gone = UntilProbeIs(desktop, [&] {
            XUnmapWindow(d, bare);
            XFlush(d);
        });
        Settle();
        return gone ? took : -1;
    }

private:
    bool MakeBare()
    {
        XVisualInfo argb{};
        if (!XMatchVisualInfo(d, DefaultScreen(d), 32, TrueColor, &argb))
            return false;
        const Window root = DefaultRootWindow(d);
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.background_pixel = 0x60000000; // black at alpha 0x60, premultiplied
        a.border_pixel = 0;
        a.colormap = colormap = XCreateColormap(d, root, argb.visual, AllocNone);
        bare = XCreateWindow(d, root, 0, 0, static_cast<unsigned>(DisplayWidth(d, DefaultScreen(d))),
                             static_cast<unsigned>(DisplayHeight(d, DefaultScreen(d))), 0, 32, InputOutput, argb.visual,
                             CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWColormap, &a);
        XSync(d, False);
        return bare != 0;
    }

    Display* d = nullptr;
    Damage damage = 0;
    int damageEvent = 0;
    KeyCode ctrl = 0, alt = 0, key = 0;
    Window bare = 0;
    Colormap colormap = 0;
};

// The two sessions, started on first use and ended by main.
std::vector<std::unique_ptr<Session>> sessions;
bool sessionsTried = false;

std::vector<std::unique_ptr<Session>>& Sessions()
{
    if (!sessionsTried) {
        sessionsTried = true;
        sessions.push_back(std::make_unique<Session>("server defaults", false));
        sessions.push_back(std::make_unique<Session>("server with malloc tunables", true));
        for (auto& s : sessions) {
            if (!s->Start()) {
                fprintf(stderr, "zyn-bench-open: the session (%s) did not start\n", s->label.c_str());
                sessions.clear();
                break;
            }
        }
    }
    return sessions;
}

// The quiet the bench's argument asks for before each measured map, once the screen is still.
void Quiet(const benchmark::State& state)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
}

struct Series {
    std::vector<double> opens, first, floor, openFaults, floorFaults;
    // The opens, and first opens, in which the server faulted no page in.
    std::vector<double> opensNoFault, firstNoFault;
    int failed = 0, floorFailed = 0;
};

// One session's side of the bench: its screen, the program running in it, its figures.
class Side {
public:
    explicit Side(Session& session) : session(session) {}

    bool Open() { return screen.Open(session.display); }

    // The program is started again before every OpensPerStart-th open.
    const char* MeasureOpen(const benchmark::State& state, int round)
    {
        const bool firstOpen = round % OpensPerStart == 0;
        if (firstOpen) {
            app.reset(); // ends the program that ran
            screen.Settle();
            app = std::make_unique<zyntest::AppRunner>();
            app->WriteQuietVerboseCore(Hotkey, {{"Appearance/LaunchType", "1"}});
            if (app->Start(session.Environment()) <= 0 || !app->WaitForLog("Zyn Utils is ready."))
                return "the program did not start";
            screen.Settle();
            desktop = screen.Probe();
        }
        Quiet(state);
        const long long before = session.ServerFaults();
        const double took = screen.PressUntilProbeLeaves(desktop);
        const long long after = session.ServerFaults();
        if (took < 0) {
            if (++series.failed > MaxFailures)
                return "the launcher did not show, again and again";
        } else {
            series.opens.push_back(took);
            if (firstOpen)
                series.first.push_back(took);
            if (before >= 0 && after >= 0) {
                series.openFaults.push_back(static_cast<double>(after - before));
                if (after == before) {
                    series.opensNoFault.push_back(took);
                    if (firstOpen)
                        series.firstNoFault.push_back(took);
                }
            }
        }
        screen.Settle(); // the opening animation ends
        if (!screen.PressUntilProbeIs(desktop))
            return "the launcher did not hide";
        screen.Settle();
        return nullptr;
    }

    // A map that did not show and hide within its time (a stall of the loaded
    // machine) is counted apart, as an open that never showed is.
    const char* MeasureFloor(const benchmark::State& state)
    {
        Quiet(state);
        const long long before = session.ServerFaults();
        const double took = screen.MapBare(desktop);
        const long long after = session.ServerFaults();
        if (took < 0)
            return ++series.floorFailed > MaxFailures ? "the bare window did not show and hide, again and again" : nullptr;
        series.floor.push_back(took);
        if (before >= 0 && after >= 0)
            series.floorFaults.push_back(static_cast<double>(after - before));
        return nullptr;
    }

    double LastOpen() const { return series.opens.empty() ? 0 : series.opens.back(); }

    void End() { app.reset(); }

    Session& session;
    Series series;

private:
    Screen screen;
    std::unique_ptr<zyntest::AppRunner> app;
    uint32_t desktop = 0;
};

double At(const std::vector<double>& sorted, double share)
{
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, static_cast<size_t>(share * sorted.size()))];
}

void Sort(Series& s)
{
    for (auto* v : {&s.opens, &s.first, &s.floor, &s.openFaults, &s.floorFaults, &s.opensNoFault, &s.firstNoFault})
        std::sort(v->begin(), v->end());
}

// The table of one run: a column per server setting.
void PrintTable(int quietMs, const std::vector<std::unique_ptr<Side>>& sides)
{
    printf("\nhot key -> darkened backdrop on screen (the probe pixel changes), %d ms of quiet before each "
           "measured map; per server setting %d opens over %d starts, the floor's maps between them; "
           "desktop scale %d\n",
           quietMs, Rounds, Starts, DesktopScale);
    const auto row = [&](const char* name, auto cell) {
        printf("  %-44s", name);
        for (const auto& side : sides)
            printf(" | %-34s", cell(side->series).c_str());
        printf("\n");
    };
    const auto text = [](const char* format, auto... values) {
        char buffer[128];
        snprintf(buffer, sizeof buffer, format, values...);
        return std::string(buffer);
    };
    printf("  %-44s", "");
    for (const auto& side : sides)
        printf(" | %-34s", side->session.label.c_str());
    printf("\n");
    row("all opens: median / worst", [&](const Series& s) { return text("%.1f / %.1f ms", At(s.opens, 0.5), At(s.opens, 1)); });
    row("first open after a start: median / worst",
        [&](const Series& s) { return text("%.1f / %.1f ms", At(s.first, 0.5), At(s.first, 1)); });
    row("floor, a bare window: median (p10-p90) worst", [&](const Series& s) {
        return text("%.1f (%.1f-%.1f) %.1f ms", At(s.floor, 0.5), At(s.floor, 0.1), At(s.floor, 0.9), At(s.floor, 1));
    });
    row("all opens / floor, medians", [&](const Series& s) {
        const double r = At(s.opens, 0.5) / At(s.floor, 0.5);
        return text("%.2fx (reach %.1fx: %s)", r, ReachAll, r <= ReachAll ? "yes" : "no");
    });
    row("first opens / floor, medians", [&](const Series& s) {
        const double r = At(s.first, 0.5) / At(s.floor, 0.5);
        return text("%.2fx (reach %.1fx: %s)", r, ReachFirst, r <= ReachFirst ? "yes" : "no");
    });
    row("server page faults per open / per floor map", [&](const Series& s) {
        return text("%.0f-%.0f / %.0f-%.0f (median-worst)", At(s.openFaults, 0.5), At(s.openFaults, 1),
                    At(s.floorFaults, 0.5), At(s.floorFaults, 1));
    });
    // The server's faults are its allocator's (its memory handed back to the
    // system after a free), which no floor map paid in the same rounds.
    row("no-fault opens / floor: all / first (count)", [&](const Series& s) {
        return text("%.2fx (%zu) / %.2fx (%zu)", At(s.opensNoFault, 0.5) / At(s.floor, 0.5), s.opensNoFault.size(),
                    At(s.firstNoFault, 0.5) / At(s.floor, 0.5), s.firstNoFault.size());
    });
    row("opens / floor maps that never showed", [&](const Series& s) { return text("%d / %d", s.failed, s.floorFailed); });
    fflush(stdout);
}

// Hot key press -> darkened backdrop on screen against the bare window, both
// server settings, interleaved round by round.
void BM_HotkeyToBackdropVisible(benchmark::State& state)
{
    auto& sessions = Sessions();
    if (sessions.empty()) {
        state.SkipWithError("the sessions did not start (scripts/session.sh, a built zyn-xwait)");
        return;
    }
    std::vector<std::unique_ptr<Side>> sides;
    for (auto& s : sessions) {
        sides.push_back(std::make_unique<Side>(*s));
        if (!sides.back()->Open()) {
            state.SkipWithError("needs X displays with DAMAGE");
            return;
        }
    }
    int round = 0;
    for (auto _ : state) {
        double sum = 0;
        // The order alternates, so that neither setting always follows the other.
        for (size_t k = 0; k < sides.size(); ++k) {
            Side& side = *sides[round % 2 ? sides.size() - 1 - k : k];
            const char* failed = side.MeasureOpen(state, round);
            if (!failed)
                failed = side.MeasureFloor(state);
            if (failed) {
                state.SkipWithError(failed);
                return;
            }
            sum += side.LastOpen();
        }
        state.SetIterationTime(sum / static_cast<double>(sides.size()) / 1000.0);
        ++round;
    }
    for (auto& side : sides) {
        side->End();
        Sort(side->series);
        const Series& s = side->series;
        const std::string prefix = side->session.setting == "defaults" ? "defaults_" : "tunables_";
        state.counters[prefix + "median_ms"] = At(s.opens, 0.5);
        state.counters[prefix + "worst_ms"] = At(s.opens, 1);
        state.counters[prefix + "first_open_median_ms"] = At(s.first, 0.5);
        state.counters[prefix + "first_open_worst_ms"] = At(s.first, 1);
        state.counters[prefix + "floor_median_ms"] = At(s.floor, 0.5);
        state.counters[prefix + "floor_p10_ms"] = At(s.floor, 0.1);
        state.counters[prefix + "floor_p90_ms"] = At(s.floor, 0.9);
        state.counters[prefix + "floor_worst_ms"] = At(s.floor, 1);
        state.counters[prefix + "not_shown"] = s.failed;
        state.counters[prefix + "floor_not_shown"] = s.floorFailed;
    }
    PrintTable(static_cast<int>(state.range(0)), sides);
}
BENCHMARK(BM_HotkeyToBackdropVisible)->Arg(0)->Arg(1500)->UseManualTime()->Iterations(Rounds)->Unit(benchmark::kMillisecond);

double RssMiB(pid_t pid) { return zynbench::StatusMiB(pid, "VmRSS:"); }

void ReportMiB(benchmark::State& state, std::vector<double> values, const std::string& name)
{
    zynbench::ReportMedianWorst(state, std::move(values), name + "_", "_mib");
}

// Resident memory over 50 opens by the hot key, one start of the program per
// iteration, on the server as users run it.
void BM_RssOverOpens(benchmark::State& state)
{
    constexpr int Opens = 50;
    auto& sessions = Sessions();
    if (sessions.empty()) {
        state.SkipWithError("the sessions did not start (scripts/session.sh, a built zyn-xwait)");
        return;
    }
    const Session& session = *sessions.front();
    Screen screen;
    if (!screen.Open(session.display)) {
        state.SkipWithError("needs an X display with DAMAGE");
        return;
    }
    std::vector<double> ready, first, last, growth;
    for (auto _ : state) {
        zyntest::AppRunner app;
        app.WriteQuietVerboseCore(Hotkey, {{"Appearance/LaunchType", "1"}});
        const pid_t pid = app.Start(session.Environment());
        if (pid <= 0 || !app.WaitForLog("Zyn Utils is ready.")) {
            state.SkipWithError("the program did not start");
            return;
        }
        screen.Settle();
        const uint32_t desktop = screen.Probe();
        ready.push_back(RssMiB(pid));
        const auto start = Clock::now();
        for (int k = 1; k <= Opens; ++k) {
            if (screen.PressUntilProbeLeaves(desktop) < 0) {
                state.SkipWithError("the launcher did not show");
                return;
            }
            screen.Settle();
            if (!screen.PressUntilProbeIs(desktop)) {
                state.SkipWithError("the launcher did not hide");
                return;
            }
            screen.Settle();
            if (k == 1)
                first.push_back(RssMiB(pid));
        }
        last.push_back(RssMiB(pid));
        growth.push_back(last.back() - first.back());
        state.SetIterationTime(Ms(Clock::now() - start) / 1000.0);
    }
    ReportMiB(state, ready, "rss_ready");
    ReportMiB(state, first, "rss_first_open");
    ReportMiB(state, last, "rss_50_opens");
    ReportMiB(state, growth, "growth_after_first");
}
BENCHMARK(BM_RssOverOpens)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // --scale=N is the bench's own; the rest goes to the benchmark library.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (strncmp(argv[i], "--scale=", 8) == 0)
            DesktopScale = std::max(1, atoi(argv[i] + 8));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sessions.clear(); // each session ends with its holding command
    return 0;
}
