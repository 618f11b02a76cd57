// The one-instance lock and the rule of a start, without a display: where the
// lock lives and what it is named, that the kernel grants it once and that
// programs started meanwhile never hold it, and what a start does while
// another instance starts, runs or ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "zplat/InstanceLock.h"

extern char** environ;

namespace {

using zplat::ClaimStart;
using zplat::InstanceLock;
using zplat::StartClaim;
using Result = InstanceLock::Result;

// Sets XDG_RUNTIME_DIR (or removes it, for nullopt) for its lifetime.
class RuntimeDir {
public:
    explicit RuntimeDir(const std::optional<std::string>& value)
    {
        if (const char* old = getenv("XDG_RUNTIME_DIR"))
            previous = old;
        if (value)
            setenv("XDG_RUNTIME_DIR", value->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    ~RuntimeDir()
    {
        if (previous)
            setenv("XDG_RUNTIME_DIR", previous->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

private:
    std::optional<std::string> previous;
};

mode_t ModeOf(const std::string& path)
{
    struct stat st{};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Whether lock is taken (on ":0") within a moment: a program being started holds a copy
// of every descriptor until its exec has closed those marked close-on-exec, which can
// come just after the starting process has gone on.
bool TakenSoon(InstanceLock& lock)
{
    std::string problem;
    return zyntest::WaitUntil([&] { return lock.TryTake(":0", problem) == Result::Taken; }, 2000);
}

TEST(InstanceLock, OneServerGivesOneNameWhateverTheDisplaySaysOfIt)
{
    const std::string zero = InstanceLock::FileName(":0");
    EXPECT_EQ(zero, std::to_string(getuid()) + "-:0.lock");
    for (const char* same : {":0.0", "unix:0", "unix:0.1", ":0.3"})
        EXPECT_EQ(InstanceLock::FileName(same), zero) << same;
    EXPECT_EQ(InstanceLock::FileName("tcp/host:0"), InstanceLock::FileName("host:0.1"));
    // Other servers: another number, another host (an ssh-forwarded "localhost:10" is not ":10").
    for (const char* other : {":1", ":10", "host:0", "localhost:0", "host2:0", ""})
        EXPECT_NE(InstanceLock::FileName(other), zero) << other;
    EXPECT_NE(InstanceLock::FileName("a_b:0"), InstanceLock::FileName("a/b:0"));
    // Whatever the name holds stays one file in the folder.
    for (const char* odd : {"/tmp/.X11-unix/X0", "../../etc:0", "a b\n:1"}) {
        const std::string name = InstanceLock::FileName(odd);
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
        EXPECT_EQ(name.find(' '), std::string::npos) << name;
        EXPECT_EQ(name.find('\n'), std::string::npos) << name;
    }
}

TEST(InstanceLock, TheFolderIsTheUsersOwnAndClosedToOthers)
{
    const zyntest::TempDir runtime;
    const RuntimeDir set(runtime.Path());
    std::string path, problem;
    ASSERT_TRUE(InstanceLock::Folder(path, problem)) << problem;
    EXPECT_EQ(path, runtime / "zyn-utils");
    EXPECT_EQ(ModeOf(path) & 07777, 0700u);

    // Opened up by someone: closed again.
    chmod(path.c_str(), 0755);
    ASSERT_TRUE(InstanceLock::Folder(path, problem)) << problem;
    EXPECT_EQ(ModeOf(path) & 07777, 0700u);

    // A link or a file in its place is never used.
    std::filesystem::remove(path);
    const zyntest::TempDir elsewhere;
    std::filesystem::create_directory_symlink(elsewhere.Path(), path);
    EXPECT_FALSE(InstanceLock::Folder(path, problem));
    EXPECT_NE(problem.find(path), std::string::npos) << problem;
    std::filesystem::remove(path);
    ASSERT_TRUE(zyntest::WriteFile(path, ""));
    EXPECT_FALSE(InstanceLock::Folder(path, problem));

    // Without the variable (or with a relative one), a folder of the user's in /tmp.
    for (const std::optional<std::string>& value : {std::optional<std::string>(), std::optional<std::string>("run")}) {
        const RuntimeDir unset(value);
        ASSERT_TRUE(InstanceLock::Folder(path, problem)) << problem;
        EXPECT_EQ(path, "/tmp/zyn-utils-" + std::to_string(getuid()));
        EXPECT_EQ(ModeOf(path) & 07777, 0700u);
    }
}

TEST(InstanceLock, IsGrantedOnceUntilReleased)
{
    const zyntest::TempDir runtime;
    const RuntimeDir set(runtime.Path());
    std::string problem;
    InstanceLock first, second, otherServer;
    ASSERT_EQ(first.TryTake(":0", problem), Result::Taken) << problem;
    EXPECT_TRUE(first.Holds());
    EXPECT_EQ(first.TryTake(":0", problem), Result::Taken) << "taking it again is no change";
    EXPECT_EQ(second.TryTake("unix:0.0", problem), Result::Held);
    EXPECT_FALSE(second.Holds());
    EXPECT_EQ(otherServer.TryTake(":1", problem), Result::Taken) << "another server, another lock";

    first.Release();
    EXPECT_FALSE(first.Holds());
    EXPECT_TRUE(TakenSoon(second)) << "a waiting start asks again and gets it";
    EXPECT_EQ(ModeOf(runtime / ("zyn-utils/" + InstanceLock::FileName(":0"))) & 07777, 0600u);
}

// A link, a FIFO or a folder at the lock file's name is not used, and nothing waits on it.
TEST(InstanceLock, OnlyARegularFileIsUsed)
{
    const zyntest::TempDir runtime, elsewhere;
    const RuntimeDir set(runtime.Path());
    std::string folder, problem;
    ASSERT_TRUE(InstanceLock::Folder(folder, problem)) << problem;
    const std::string path = folder + "/" + InstanceLock::FileName(":0");
    const std::string target = elsewhere / "target";
    struct Case {
        const char* name;
        std::function<void()> make;
    } const cases[] = {
        {"link to a file",
         [&] {
             zyntest::WriteFile(target, "");
             std::filesystem::create_symlink(target, path);
         }},
        {"dangling link", [&] { std::filesystem::create_symlink(elsewhere / "none", path); }},
        {"FIFO", [&] { mkfifo(path.c_str(), 0600); }},
        {"folder", [&] { std::filesystem::create_directory(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(target);
        c.make();
        InstanceLock lock;
        problem.clear();
        EXPECT_EQ(lock.TryTake(":0", problem), Result::Unusable);
        EXPECT_NE(problem.find(path), std::string::npos) << problem;
        EXPECT_FALSE(lock.Holds());
        EXPECT_FALSE(std::filesystem::exists(elsewhere / "none")) << "nothing is made through the link";
    }
}

// A program started while the lock is held (without closing any descriptor of
// ours) must not keep it once this process lets go.
TEST(InstanceLock, AProgramStartedMeanwhileDoesNotHoldIt)
{
    const zyntest::TempDir runtime;
    const RuntimeDir set(runtime.Path());
    std::string problem;
    auto lock = std::make_unique<InstanceLock>();
    ASSERT_EQ(lock->TryTake(":0", problem), Result::Taken) << problem;
    char sh[] = "/bin/sh", c[] = "-c", script[] = "read line";
    char* argv[] = {sh, c, script, nullptr};
    int in[2];
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, sh, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);

    lock.reset();
    InstanceLock next;
    EXPECT_TRUE(TakenSoon(next)) << "the started program holds the lock";
    close(in[1]); // the child reads the end of its input and ends
    waitpid(child, nullptr, 0);
}

// The rule of a start over scripted probes: what each try finds, by try number.
struct Script {
    std::vector<Result> locks; // the lock at each try; the last one repeats
    int ownerFrom = -1;        // the try from which an instance accepts show requests; -1 never
};

struct Outcome {
    StartClaim claim;
    int tries = 0;
    int shows = 0;
    uint32_t waited = 0;
};

Outcome Play(const Script& script, uint32_t bound = 10000, uint32_t pauseMs = 20)
{
    Outcome run{};
    uint32_t now = 5000;
    zplat::StartProbes probes;
    probes.takeLock = [&] {
        ++run.tries;
        return script.locks[std::min<size_t>(run.tries, script.locks.size()) - 1];
    };
    probes.askToShow = [&] {
        const bool owner = script.ownerFrom >= 0 && run.tries >= script.ownerFrom;
        run.shows += owner;
        return owner;
    };
    probes.now = [&] { return now; };
    probes.pause = [&] { now += pauseMs; };
    run.claim = ClaimStart(probes, bound);
    run.waited = now - 5000;
    return run;
}

TEST(StartRule, RunsAsksOrWaitsAsTheLockAndTheOwnerSay)
{
    struct Case {
        const char* name;
        Script script;
        StartClaim claim;
        int tries;
        int shows;
    } const cases[] = {
        {"lock free", {{Result::Taken}, 1}, StartClaim::Claimed, 1, 0},
        {"running instance", {{Result::Held}, 1}, StartClaim::ShownOther, 1, 1},
        {"the other is starting, then ready", {{Result::Held}, 4}, StartClaim::ShownOther, 4, 1},
        {"the other is ending, then gone", {{Result::Held, Result::Held, Result::Held, Result::Taken}}, StartClaim::Claimed, 4, 0},
        {"no lock here, an instance shows", {{Result::Unusable}, 1}, StartClaim::ShownOther, 1, 1},
        {"no lock here, nobody shows", {{Result::Unusable}}, StartClaim::Claimed, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Play(c.script);
        EXPECT_EQ(run.claim, c.claim);
        EXPECT_EQ(run.tries, c.tries);
        EXPECT_EQ(run.shows, c.shows);
    }
}

TEST(StartRule, GivesUpAtTheBound)
{
    const Outcome run = Play({{Result::Held}}, 10000, 20);
    EXPECT_EQ(run.claim, StartClaim::TimedOut);
    EXPECT_EQ(run.waited, 10000u);
    EXPECT_EQ(run.tries, 501) << "one try at the start and one after each pause";
    EXPECT_EQ(run.shows, 0);
    // The last try comes at the bound itself: a lock freed then is still taken.
    Script late{{}, -1};
    late.locks.assign(500, Result::Held);
    late.locks.push_back(Result::Taken);
    EXPECT_EQ(Play(late).claim, StartClaim::Claimed);
}

} // namespace
