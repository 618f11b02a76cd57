/* zyn-loopturns: a preload library that records the turns of a program's event
 * loop from outside its code. GLib's main loop waits in poll() between two of
 * its iterations; what the main thread does from one of GLib's poll() returning
 * to the next one being called is one turn of the loop (its events, timers and
 * idle work), waits for the X server's replies (Xlib polls too) included.
 * The first "turn" runs from the program's start to its loop's first poll:
 * whatever it does before it waits for the first time, so that a reader can
 * take from it what came after a point of its own (a line in a log). Each turn of at least ZYN_LOOP_TURNS_MIN_MS (0.5 ms unless set) is
 * appended to the file named by ZYN_LOOP_TURNS as "<start> <length>\n", both in
 * milliseconds of CLOCK_MONOTONIC, so that another process can line them up
 * with its own clock; nothing is recorded while it is unset or empty. The
 * file named by ZYN_LOOP_TURNS with ".now" appended holds, as one native
 * double, when the turn that is running began, 0 while the loop waits: a turn
 * is written only once it ends, and a reader must not take a program stuck in
 * one for an idle one.
 *   ZYN_LOOP_TURNS=/tmp/turns.log LD_PRELOAD=$PWD/build/libzyn-loopturns.so program */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

typedef int (*PollFn)(struct pollfd*, nfds_t, int);

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static int out = -1; /* -1: not recording */
static double min_ms = 0.5;
static double returned = 0; /* when the main thread's last poll() returned, or the program started */
static volatile double* running; /* the ".now" file, mapped; NULL without it */

static volatile double* map_now(const char* path)
{
    char name[4096];
    if (snprintf(name, sizeof name, "%s.now", path) >= (int)sizeof name)
        return NULL;
    const int fd = open(name, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return NULL;
    void* page = ftruncate(fd, sizeof(double)) == 0
                     ? mmap(NULL, sizeof(double), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                     : MAP_FAILED;
    close(fd);
    return page == MAP_FAILED ? NULL : (volatile double*)page;
}

__attribute__((constructor)) static void started(void)
{
    returned = now_ms();
    const char* path = getenv("ZYN_LOOP_TURNS");
    const char* min = getenv("ZYN_LOOP_TURNS_MIN_MS");
    if (!path || !*path)
        return;
    out = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (min && *min)
        min_ms = atof(min);
    running = map_now(path);
    if (running)
        *running = returned;
}

/* Whether the call comes from GLib (its main loop's g_poll), not from Xlib
 * waiting for a reply inside a turn; the answer is kept per call site. */
static int from_glib(void* site)
{
    static void* sites[8];
    static int glib[8];
    static int known;
    for (int i = 0; i < known; ++i)
        if (sites[i] == site)
            return glib[i];
    Dl_info info;
    const int is = dladdr(site, &info) && info.dli_fname && strstr(info.dli_fname, "libglib-2.0") != NULL;
    if (known < 8) {
        sites[known] = site;
        glib[known++] = is;
    }
    return is;
}

int poll(struct pollfd* fds, nfds_t count, int timeout)
{
    static PollFn real;
    if (!real)
        real = (PollFn)dlsym(RTLD_NEXT, "poll");
    if (syscall(SYS_gettid) != getpid() || !from_glib(__builtin_return_address(0)))
        return real(fds, count, timeout);
    if (out >= 0 && returned > 0) {
        const double took = now_ms() - returned;
        if (took >= min_ms) {
            char line[64];
            const int length = snprintf(line, sizeof line, "%.3f %.3f\n", returned, took);
            if (length > 0 && write(out, line, (size_t)length) < 0) {
                close(out);
                out = -1;
            }
        }
    }
    if (running)
        *running = 0;
    const int result = real(fds, count, timeout);
    returned = now_ms();
    if (running)
        *running = returned;
    return result;
}
