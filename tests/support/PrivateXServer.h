// X servers of a test's own, for what the shared session cannot offer: a
// display without an extension, or without a notification area (Xvfb, no
// window manager, no compositor, no tray); several monitors (Xorg with the
// dummy video driver), and Xvfb's one monitor moved or resized.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include <wx/gdicmn.h>

#include "TestSupport.h"

namespace zyntest {

class PrivateXServer {
public:
    // args are added to Xvfb's command line, e.g. {"-extension", "XTEST"}; its
    // one screen (and RandR output, "screen") has the size given.
    explicit PrivateXServer(const std::vector<std::string>& args = {}, const std::string& screen = "800x600");
    // Another server's command line, whose word "{fd}" is the descriptor on
    // which it reports its display number.
    struct Command {
        std::vector<std::string> words;
    };
    explicit PrivateXServer(Command command);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N" once the server is ready; empty when it did not start.
    std::string display;

private:
    void Start(std::vector<std::string> words);
    pid_t pid = -1;
};

// Xorg with the dummy video driver (scripts/xorg-dummy.sh, as root): sixteen
// RandR outputs that become monitors, side by side, apart or one above the
// other, while it runs; it keeps the pointer on them, as real hardware does.
// Starts with one 1920x1080 monitor.
class MonitorServer {
public:
    MonitorServer();
    // Lays its outputs out as scripts/monitors.sh does (LAYOUT: "1920x1080+0+0*,1280x1024+1920+0");
    // false when that failed.
    bool Layout(const std::string& layout);
    // What went wrong: the server's log.
    std::string Log() const;

private:
    TempDir work; // made before the server, which logs into it
    PrivateXServer server;

public:
    // ":N" once the server is ready; empty when it did not start.
    const std::string& display;
};

// Xvfb's RandR: makes a monitor of area on its one output ("screen"), in place
// of the output's own. Xvfb forgets it when its last client goes: the test
// keeps a connection open meanwhile (or starts it with -noreset).
bool SetXvfbMonitor(const std::string& display, const wxRect& area);
// Xvfb's RandR: gives its output, and the screen, the size (no larger than it
// started with), dropping a monitor SetXvfbMonitor made.
bool SetXvfbSize(const std::string& display, const wxSize& size);

} // namespace zyntest
