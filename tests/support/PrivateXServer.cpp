#include "PrivateXServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace zyntest {

PrivateXServer::PrivateXServer(const std::vector<std::string>& args)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int quiet = open("/dev/null", O_WRONLY); // it reports each display number it tries
        dup2(quiet, STDERR_FILENO);
        std::vector<std::string> words = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp",
                                          "-screen", "0", "800x600x24"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        execvp("Xvfb", argv.data());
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

} // namespace zyntest
