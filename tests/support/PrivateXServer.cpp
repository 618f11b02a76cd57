#include "PrivateXServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "TestSupport.h"

namespace zyntest {

namespace {

// A command line word in single quotes for the shell.
std::string Quoted(const std::string& word) { return "'" + word + "'"; }

bool Xrandr(const std::string& display, const std::string& args)
{
    return std::system(("DISPLAY=" + Quoted(display) + " xrandr " + args + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Size(const wxSize& s) { return std::to_string(s.x) + "x" + std::to_string(s.y); }

} // namespace

PrivateXServer::PrivateXServer(const std::vector<std::string>& args, const std::string& screen)
{
    std::vector<std::string> words = {"Xvfb", "-displayfd", "{fd}", "-nolisten", "tcp", "-screen", "0", screen + "x24"};
    words.insert(words.end(), args.begin(), args.end());
    Start(words);
}

PrivateXServer::PrivateXServer(Command command) { Start(command.words); }

void PrivateXServer::Start(std::vector<std::string> words)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    for (std::string& w : words)
        if (w == "{fd}")
            w = std::to_string(fds[1]);
    pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int quiet = open("/dev/null", O_WRONLY); // it reports each display number it tries
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    // Written once the server is ready: the number, then a line end in a write of its
    // own. The pipe stays open until that line end is in, or the server would die
    // writing it (and its number would soon be another server's).
    std::string number;
    char c = 0;
    while (pid > 0 && c != '\n') {
        const ssize_t n = read(fds[0], &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        number += c;
    }
    close(fds[0]);
    if (c == '\n')
        display = ":" + std::to_string(std::atoi(number.c_str()));
}

PrivateXServer::~PrivateXServer()
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

MonitorServer::MonitorServer()
    : server(PrivateXServer::Command{{std::string(ZYN_SOURCE_DIR) + "/scripts/xorg-dummy.sh", work.Path(), "-displayfd", "{fd}"}}),
      display(server.display)
{
}

bool MonitorServer::Layout(const std::string& layout)
{
    if (display.empty())
        return false;
    const std::string script = std::string(ZYN_SOURCE_DIR) + "/scripts/monitors.sh";
    return std::system(("DISPLAY=" + Quoted(display) + " " + Quoted(script) + " " + Quoted(layout)).c_str()) == 0;
}

std::string MonitorServer::Log() const { return ReadFile(work / "Xorg.log"); }

bool SetXvfbMonitor(const std::string& display, const wxRect& area)
{
    // The physical size too: a quarter of the pixels in millimetres (about 100 dots an inch).
    const std::string geometry = std::to_string(area.width) + "/" + std::to_string(area.width / 4) + "x" +
                                 std::to_string(area.height) + "/" + std::to_string(area.height / 4) + "+" +
                                 std::to_string(area.x) + "+" + std::to_string(area.y);
    return Xrandr(display, "--setmonitor zyn " + geometry + " screen");
}

bool SetXvfbSize(const std::string& display, const wxSize& size)
{
    Xrandr(display, "--delmonitor zyn");
    const std::string mode = "zyn" + Size(size);
    const int htotal = size.x + 160, vtotal = size.y + 40;
    Xrandr(display, "--newmode " + mode + " " + std::to_string(htotal * vtotal * 30 / 1000000.0) + " " +
                        std::to_string(size.x) + " " + std::to_string(size.x + 48) + " " + std::to_string(size.x + 80) +
                        " " + std::to_string(htotal) + " " + std::to_string(size.y) + " " + std::to_string(size.y + 3) +
                        " " + std::to_string(size.y + 8) + " " + std::to_string(vtotal));
    Xrandr(display, "--addmode screen " + mode);
    return Xrandr(display, "--output screen --mode " + mode + " --fb " + Size(size));
}

} // namespace zyntest
