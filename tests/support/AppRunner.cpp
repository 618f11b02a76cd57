/*
 * Runs copies of the program from a private copy of the application directory and keeps track of
 * them. Launch builds each child's environment, forks, and execs with stdout and stderr appended
 * to output.txt, recording the pid so the destructor can kill whatever still runs. StartTogether
 * holds each forked child on the read end of one pipe until a single write lets them all go.
 * WaitExit drops a pid from that record once it is reaped, so the destructor never signals a pid
 * it has already waited for. The free functions ask the X server which process holds or seeks the
 * instance claim.
 */
#include "AppRunner.h"

#include "DisplayWindows.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

extern char** environ;

namespace zyntest {

pid_t ClaimHolder(const std::string& display)
{
    DisplayWindows windows(display);
    if (!windows.IsOk())
        return 0;
    // The claim's name is per user, so uid 1000 looks for the owner of "_ZYN_UTILS_INSTANCE_1000";
    // other users' instances on the same display never count.
    const std::string claim = "_ZYN_UTILS_INSTANCE_" + std::to_string(getuid());
    const Window owner = XGetSelectionOwner(*windows, XInternAtom(*windows, claim.c_str(), False));
    // ProcessOf reads the owner's _NET_WM_PID, and a window without it also gives 0, the same as
    // no owner.
    return owner == None ? 0 : windows.ProcessOf(owner);
}

bool ClaimsInstance(pid_t pid, const std::string& display)
{
    // The window a start claims with carries the property it changes to learn the
    // server's time, from its first try on (the toolkit's own window of the process
    // comes earlier).
    DisplayWindows windows(display);
    if (!windows.IsOk())
        return false;
    for (const Window w : windows.WindowsOf(pid))
        if (windows.HasProperty(w, "_ZYN_UTILS_STAMP"))
            return true;
    return false;
}

AppRunner::AppRunner()
{
    namespace fs = std::filesystem;
    fs::copy(AppDirOfBuild(), dir.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

AppRunner::~AppRunner()
{
    for (pid_t pid : pids) {
        // A child that has exited but was not reaped still answers kill(pid, 0), so the waitpid
        // that follows also reaps those.
        if (kill(pid, 0) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
}

void AppRunner::WriteCore(const std::string& catalogs)
{
    std::filesystem::create_directories(dir / "Configs");
    WriteFile(dir / "Configs/Core.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Core>\n" + catalogs + "</Core>\n");
}

std::string AppRunner::QuietVerboseCatalogs(const Settings& settings, const std::string& moreCatalogs)
{
    struct Catalog {
        std::string name;
        Settings properties;
    };
    std::vector<Catalog> catalogs = {{"General", {{"VerboseMode", "1"}, {"CheckUpdate", "0"}}},
                                     {"Appearance", {{"ShowSplash", "0"}}}};
    // Each setting replaces a default of the same catalog and key or adds to it. For example,
    // "Appearance/ShowSplash"="1" overwrites the "0", and "Net/Port"="80" appends a new catalog
    // "Net". A path without '/' gives the whole path as both name and key, since npos + 1 wraps to
    // 0.
    for (const auto& [path, value] : settings) {
        const std::string name = path.substr(0, path.find('/')), key = path.substr(path.find('/') + 1);
        auto catalog = std::find_if(catalogs.begin(), catalogs.end(), [&](const Catalog& c) { return c.name == name; });
        if (catalog == catalogs.end())
            catalog = catalogs.insert(catalogs.end(), Catalog{name, {}});
        Settings& properties = catalog->properties;
        auto it = std::find_if(properties.begin(), properties.end(), [&](const auto& p) { return p.first == key; });
        if (it != properties.end())
            it->second = value;
        else
            properties.emplace_back(key, value);
    }
    std::string text;
    for (const Catalog& catalog : catalogs) {
        text += "  <config catalog=\"" + catalog.name + "\">\n";
        for (const auto& [key, value] : catalog.properties)
            text += "    <property key=\"" + key + "\" value=\"" + value + "\"/>\n";
        text += "  </config>\n";
    }
    return text + moreCatalogs;
}

void AppRunner::WriteQuietVerboseCore(const std::string& moreCatalogs, const Settings& settings)
{
    WriteCore(QuietVerboseCatalogs(settings, moreCatalogs));
}

pid_t AppRunner::Start(const std::vector<std::string>& extraEnv, const std::string& name, const std::string& workDir)
{
    return Launch(extraEnv, name, -1, workDir);
}

std::vector<pid_t> AppRunner::StartTogether(int count, const std::vector<std::string>& extraEnv)
{
    return StartTogether(std::vector<std::vector<std::string>>(count, extraEnv));
}

std::vector<pid_t> AppRunner::StartTogether(const std::vector<std::vector<std::string>>& envs)
{
    int gate[2];
    // With O_CLOEXEC, the program each child execs keeps neither end of the pipe. If the pipe
    // cannot be made, nothing is started and the list is empty.
    if (pipe2(gate, O_CLOEXEC) != 0)
        return {};
    std::vector<pid_t> started;
    for (const std::vector<std::string>& extraEnv : envs)
        started.push_back(Launch(extraEnv, "zyn-utils", gate[0], ""));
    // One byte for each, in one write: they all wake up together.
    const std::string bytes(envs.size(), 'x');
    // On a short write the caller gets an empty list. The children stay in pids, so the destructor
    // still kills them.
    if (write(gate[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        started.clear();
    close(gate[0]);
    close(gate[1]);
    return started;
}

pid_t AppRunner::Launch(const std::vector<std::string>& extraEnv, const std::string& name, int gate,
                        const std::string& workDir)
{
    const std::string runIn = workDir.empty() ? dir.Path() : workDir;
    const std::string program = dir / name;
    const std::string output = dir / "output.txt";
    // extraEnv replaces variables of the same name (getenv would find the first one);
    // a bare "NAME" removes NAME.
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    // The environment and argv storage are built before fork, so that the child only makes system
    // calls between fork and execve.
    std::vector<std::string> env;
    // For example, extraEnv {"DISPLAY=:5", "HOME"} drops both inherited entries, and only
    // DISPLAY=:5 is appended.
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const bool replaced = std::any_of(extraEnv.begin(), extraEnv.end(),
                                          [&](const std::string& x) { return nameOf(x) == nameOf(entry); });
        if (!replaced)
            env.push_back(entry);
    }
    for (const std::string& x : extraEnv)
        if (x.find('=') != std::string::npos)
            env.push_back(x);
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The program ends with the test, however the test ends: a program left
        // running would answer every later test's start as the running instance.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the test died before prctl took effect, the child was already orphaned and would
        // never get the death signal, so it ends at once.
        if (getppid() != parent)
            _exit(125);
        if (gate >= 0) {
            char byte;
            // Only EINTR retries. A byte, EOF or any other error lets the child go on.
            while (read(gate, &byte, 1) < 0 && errno == EINTR) {
            }
        }
        if (chdir(runIn.c_str()) != 0)
            _exit(126);
        // O_APPEND lets several children share one output file without writing over each other. If
        // open fails, dup2 fails too and the inherited streams stay.
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        execve(program.c_str(), argv, envp.data());
        // The exit codes 125, 126 and 127 tell apart an orphaned child, a failed chdir and a
        // failed execve.
        _exit(127);
    }
    // A failed fork returns -1 and is not recorded.
    if (pid > 0)
        pids.push_back(pid);
    return pid;
}

bool AppRunner::WaitForLog(const std::string& text, int timeoutMs) const
{
    return WaitUntil([&] { return Log().find(text) != std::string::npos; }, timeoutMs);
}

bool AppRunner::WaitForReadyOnDisplay(int timeoutMs) const
{
    // This opens the display named by the test's own DISPLAY, not one passed in.
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return false;
    const Atom ready = XInternAtom(display.get(), "_ZYN_UTILS_READY", False);
    return WaitUntil([&] { return XGetSelectionOwner(display.get(), ready) != None; }, timeoutMs);
}

int AppRunner::WaitExit(pid_t pid, int timeoutMs)
{
    int status = -1;
    // WNOHANG keeps each poll from blocking. status stays -1 until waitpid reaps this pid.
    const bool ended = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs);
    if (!ended)
        return -1;
    // Once reaped, the pid may be reused by an unrelated process, so it must leave the list the
    // destructor kills from.
    pids.erase(std::remove(pids.begin(), pids.end(), pid), pids.end());
    return status;
}

int AppRunner::AnswerBoxAndWaitExit(const std::string& box, pid_t pid)
{
    Shell("xdotool windowactivate --sync " + box + " key --clearmodifiers Return 2>/dev/null");
    return WaitExit(pid);
}

int AppRunner::AnswerBoxOrTerminate(const std::string& box, pid_t pid)
{
    Shell("xdotool windowactivate --sync " + box + " key --clearmodifiers Return 2>/dev/null");
    // The box's answer gets 5 s. After that SIGTERM is sent and the default wait applies.
    const int status = WaitExit(pid, 5000);
    if (status != -1)
        return status;
    kill(pid, SIGTERM);
    return WaitExit(pid);
}

} // namespace zyntest
