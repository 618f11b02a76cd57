#include "zplat/Crash.h"

#include "x11/X11Common.h"

#include <glib-object.h>

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <vector>

extern char** environ;

namespace zplat {
namespace {

// Everything the handler needs, made ready beforehand. A call that prepares the
// report again fills the slot the handler does not use and then switches to it,
// so a fault during the call still finds a whole report.
struct Prepared {
    std::string text;
    std::string logPath;
    char exePath[PATH_MAX] = {};
    std::vector<std::string> envStrings;
    std::vector<char*> envp;
    char* argv[2] = {};
    int xfd = -1;
};

Prepared slots[2];
std::atomic<Prepared*> current{nullptr};
CrashReport lastReport; // what SetCrashLogPath prepares anew

void WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void OnFatalSignal(int sig)
{
    const Prepared& p = *current.load();
    WriteAll(STDERR_FILENO, p.text.data(), p.text.size());
    if (!p.logPath.empty()) {
        const int fd = open(p.logPath.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK);
        if (fd >= 0) {
            WriteAll(fd, p.text.data(), p.text.size());
            close(fd);
        }
    }
    if (p.xfd >= 0)
        close(p.xfd); // the server drops us and frees our grabs at once
    // vfork runs no fork handlers: those take locks (the allocator's, the
    // libraries') that the code which crashed may hold, and would wait for ever.
    const pid_t child = vfork();
    if (child == 0) {
        execve(p.exePath, p.argv, p.envp.data());
        _exit(127);
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

// The toolkit's X connection once the toolkit has opened one. Nothing of GDK is
// touched before it has started: the first install comes before the toolkit's.
int DisplayConnection()
{
    if (!g_type_from_name("GdkDisplayManager"))
        return -1;
    Display* d = x11::GetDisplay();
    return d ? ConnectionNumber(d) : -1;
}

bool Prepare(const CrashReport& report)
{
    Prepared& p = current.load() == &slots[0] ? slots[1] : slots[0];
    p.text = report.text;
    if (p.text.empty() || p.text.back() != '\n')
        p.text += '\n';
    p.logPath = report.logPath;
    const ssize_t n = readlink("/proc/self/exe", p.exePath, sizeof p.exePath - 1);
    if (n <= 0)
        return false;
    p.exePath[n] = '\0';
    p.argv[0] = p.exePath;
    p.argv[1] = nullptr;

    p.envStrings.clear();
    for (char** e = environ; *e; ++e)
        p.envStrings.emplace_back(*e);
    p.envStrings.push_back(report.envFlag);
    p.envp.clear();
    for (std::string& s : p.envStrings)
        p.envp.push_back(s.data());
    p.envp.push_back(nullptr);

    p.xfd = DisplayConnection();
    lastReport = report;
    current.store(&p);
    return true;
}

} // namespace

bool InstallCrashHandler(const CrashReport& report)
{
    if (!Prepare(report))
        return false;

    // A stack overflow leaves no room on the stack for the handler: it runs on its own.
    static std::vector<char> altStack(std::max<size_t>(64 * 1024, SIGSTKSZ));
    stack_t stack{};
    stack.ss_sp = altStack.data();
    stack.ss_size = altStack.size();
    const bool onAltStack = sigaltstack(&stack, nullptr) == 0;

    struct sigaction action{};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER | (onAltStack ? SA_ONSTACK : 0);
    bool ok = true;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ok = sigaction(sig, &action, nullptr) == 0 && ok;
    return ok;
}

void SetCrashLogPath(const std::string& path)
{
    if (!current.load())
        return;
    CrashReport report = lastReport;
    report.logPath = path;
    Prepare(report);
}

} // namespace zplat
