// The one-instance rule of a user's program on one X server. An exclusive lock,
// held for the life of the process, says "an instance exists": the kernel
// grants it to one process at a time and frees it when that process ends, however
// it ends. Whether that instance accepts show requests is the display's business
// (Session); the rule that joins the two is ClaimStart.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zplat {

class InstanceLock {
public:
    enum class Result {
        Taken,    // this process holds the lock now
        Held,     // another process holds it
        Unusable, // no lock file can be used here (why in problem)
    };

    InstanceLock() = default;
    ~InstanceLock() { Release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock of this user on the display without waiting. The file stays
    // open between tries, so a later try only asks the kernel again.
    Result TryTake(const std::string& display, std::string& problem);
    bool Holds() const { return held; }
    // Lets go of the lock and closes the file.
    void Release();

    // The folder of the lock files, made when missing: $XDG_RUNTIME_DIR/zyn-utils,
    // or /tmp/zyn-utils-<uid> when that variable is not set. Only a real folder
    // of this user's with no access for others is used; false (with why) otherwise.
    static bool Folder(std::string& path, std::string& problem);
    // The lock file's name: the user and the X server, so ":0", ":0.0" and
    // "unix:0" (one server) give one name.
    static std::string FileName(const std::string& display);

private:
    int fd = -1;
    bool held = false;
};

// What a start does about another instance on its display.
enum class StartClaim {
    Claimed,    // this start is the instance
    ShownOther, // the running instance was asked to show its launcher: this start ends
    TimedOut,   // another instance neither became ready nor ended in time: this start ends
};

// The rule of a start, over probes so that it runs without a display: the lock
// free, this start runs; held, and an instance accepts show requests, it is
// asked to show and this start ends; held and nobody accepts them (the other
// is starting or ending), both are asked again until boundMs have passed. A
// lock that cannot be used at all leaves only the show request to go by.
struct StartProbes {
    std::function<InstanceLock::Result()> takeLock;
    // True when an instance accepts show requests and was sent one.
    std::function<bool()> askToShow;
    std::function<uint32_t()> now; // milliseconds
    std::function<void()> pause;   // a short wait before the next try
};
StartClaim ClaimStart(const StartProbes& probes, uint32_t boundMs);

} // namespace zplat
