#include "zplat/InstanceLock.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace zplat {
namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// The folder of the lock files, opened (and made when missing); -1 with why in problem.
int OpenFolder(std::string& path, std::string& problem)
{
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    // A relative value is invalid and ignored, as the variable's rules say.
    path = runtime && runtime[0] == '/' ? std::string(runtime) + "/zyn-utils"
                                         : "/tmp/zyn-utils-" + std::to_string(getuid());
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = "cannot make " + Quoted(path) + ": " + strerror(errno);
        return -1;
    }
    // Opened without following a link: a folder put in its place by someone else is never used.
    const int dir = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        problem = "cannot open " + Quoted(path) + ": " + strerror(errno);
        return -1;
    }
    struct stat st{};
    if (fstat(dir, &st) != 0 || st.st_uid != getuid()) {
        problem = Quoted(path) + " belongs to another user";
        close(dir);
        return -1;
    }
    if ((st.st_mode & 077) != 0 && fchmod(dir, 0700) != 0) {
        problem = Quoted(path) + " is open to other users and cannot be closed to them: " + strerror(errno);
        close(dir);
        return -1;
    }
    return dir;
}

// Characters that can stand in a file name as they are; the others are written %XX,
// so that two servers never share a name.
bool Plain(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_' || c == ':';
}

// The X server of a display name ([protocol/]host:number[.screen]): the screen
// dropped, and a local server (no host, or "unix") written without a host.
std::string ServerOf(const std::string& display)
{
    const std::string::size_type colon = display.rfind(':');
    if (colon == std::string::npos)
        return display; // not of that form (a socket's path): taken as it is
    std::string host = display.substr(0, colon);
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    host = host.substr(host.find('/') + 1); // the protocol names no server
    if (host == "unix")
        host.clear();
    return host + ":" + number;
}

} // namespace

std::string InstanceLock::FileName(const std::string& display)
{
    std::string name = std::to_string(getuid()) + "-";
    for (const char c : ServerOf(display)) {
        if (Plain(c)) {
            name += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            name += escaped;
        }
    }
    return name + ".lock";
}

bool InstanceLock::Folder(std::string& path, std::string& problem)
{
    const int dir = OpenFolder(path, problem);
    if (dir < 0)
        return false;
    close(dir);
    return true;
}

InstanceLock::Result InstanceLock::TryTake(const std::string& display, std::string& problem)
{
    if (held)
        return Result::Taken;
    if (fd < 0) {
        std::string folder;
        const int dir = OpenFolder(folder, problem);
        if (dir < 0)
            return Result::Unusable;
        const std::string name = FileName(display);
        // Close-on-exec: programs this one starts must not hold the lock after it
        // ends. No link is followed, and no FIFO or device waits on the open.
        fd = openat(dir, name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        const int error = errno;
        close(dir);
        const std::string path = folder + "/" + name;
        if (fd < 0) {
            problem = "cannot open " + Quoted(path) + ": " + strerror(error);
            return Result::Unusable;
        }
        struct stat st{};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            problem = Quoted(path) + " is not a regular file";
            Release();
            return Result::Unusable;
        }
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        held = true;
        return Result::Taken;
    }
    if (errno == EWOULDBLOCK)
        return Result::Held;
    problem = std::string("cannot lock the instance file: ") + strerror(errno);
    Release();
    return Result::Unusable;
}

void InstanceLock::Release()
{
    if (fd >= 0)
        close(fd); // the lock goes with the file's last descriptor
    fd = -1;
    held = false;
}

StartClaim ClaimStart(const StartProbes& probes, uint32_t boundMs)
{
    const uint32_t start = probes.now();
    for (;;) {
        const InstanceLock::Result lock = probes.takeLock();
        if (lock == InstanceLock::Result::Taken)
            return StartClaim::Claimed;
        if (probes.askToShow())
            return StartClaim::ShownOther;
        if (lock == InstanceLock::Result::Unusable)
            return StartClaim::Claimed;
        if (probes.now() - start >= boundMs)
            return StartClaim::TimedOut;
        probes.pause();
    }
}

} // namespace zplat
