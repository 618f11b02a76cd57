// A preload library that holds a program inside the write of a given text: the
// first write() whose bytes hold ZYN_HOLD_TEXT first writes a byte into the FIFO
// ZYN_HOLD_NOTIFY, then waits for a byte from the FIFO ZYN_HOLD_RELEASE, and only
// then writes. A test sees what the program had done before that write, and
// nothing of what it does after it.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

using WriteFn = ssize_t (*)(int, const void*, size_t);

bool held = false;

void Hold()
{
    const char* notify = std::getenv("ZYN_HOLD_NOTIFY");
    const char* release = std::getenv("ZYN_HOLD_RELEASE");
    if (!notify || !release)
        return;
    const WriteFn realWrite = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
    const int out = open(notify, O_WRONLY | O_CLOEXEC);
    if (out >= 0) {
        realWrite(out, "h", 1);
        close(out);
    }
    const int in = open(release, O_RDONLY | O_CLOEXEC);
    if (in >= 0) {
        char byte;
        while (read(in, &byte, 1) < 0) {
        }
        close(in);
    }
}

} // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count)
{
    static const WriteFn realWrite = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
    const char* text = std::getenv("ZYN_HOLD_TEXT");
    if (!held && text && *text && memmem(bytes, count, text, std::strlen(text))) {
        held = true;
        Hold();
    }
    return realWrite(fd, bytes, count);
}
