// The crash handler of the platform layer, in a process of its own that dies
// from a fatal signal: the report reaches standard error and the log, and the
// report process starts, also when the stack has run out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "TestSupport.h"

namespace {

struct Death {
    int status = -1;
    std::string error; // what the helper wrote to standard error
};

Death RunHelper(const zyntest::TempDir& dir, const std::string& how)
{
    const std::string log = dir / "crash.log", marker = dir / "marker", errors = dir / "stderr";
    zyntest::WriteFile(log, "before\n");
    Death death;
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        const std::string helper = std::string(ZYN_BIN_DIR) + "/zyn-crash-helper";
        execl(helper.c_str(), helper.c_str(), log.c_str(), marker.c_str(), how.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // A handler that hangs is a failure of its own, not a test that never ends.
    if (pid > 0 && !zyntest::WaitUntil([&] { return waitpid(pid, &death.status, WNOHANG) == pid; }, 15000)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        death.status = -1;
    }
    death.error = zyntest::ReadFile(errors);
    return death;
}

} // namespace

TEST(CrashHandler, TheReportIsWrittenAndShownForAFaultAndForAStackOverflow)
{
    // "again": installed a second time with the report's texts as they then are.
    // "held": the fault comes where a fork would wait for ever (its handlers take
    // locks the faulting code may hold): the report process still starts.
    for (const char* how : {"segv", "overflow", "again", "held"}) {
        SCOPED_TRACE(how);
        zyntest::TempDir dir;
        const Death death = RunHelper(dir, how);
        ASSERT_NE(death.status, -1) << "the helper never ended: its crash handler hangs\n" << death.error;
        ASSERT_TRUE(WIFSIGNALED(death.status)) << death.status << death.error;
        EXPECT_EQ(WTERMSIG(death.status), SIGSEGV);
        EXPECT_EQ(death.error, "Crash helper report\n");
        EXPECT_EQ(zyntest::ReadFile(dir / "crash.log"), "before\nCrash helper report\n");
        EXPECT_TRUE(zyntest::WaitUntil([&] { return zyntest::ReadFile(dir / "marker") == "shown"; }))
            << "the report process did not run";
    }
}
