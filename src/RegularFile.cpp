#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "ZynLog.h"

namespace RegularFile {

namespace {

void LogSkipped(const wxString& path)
{
    ZLOG_INFO("\"%s\" is not a regular file; it is skipped.", path);
}

} // namespace

bool Open(const wxString& path, wxFile& file)
{
    // Non-blocking, so that a FIFO without a writer answers at once; the mode is
    // then checked on what was opened, not on the name.
    const int fd = open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        LogSkipped(path);
        return false;
    }
    // Regular files never block; the reads that follow are plain ones.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.Attach(fd);
    return true;
}

bool IsReadable(const wxString& path)
{
    wxFile file;
    return Open(path, file);
}

bool Read(const wxString& path, size_t limit, std::string& bytes, wxString& error)
{
    bytes.clear();
    wxFile regular;
    FILE* file = Open(path, regular) ? fdopen(regular.Detach(), "rb") : nullptr;
    if (!file) {
        error = "the file cannot be opened";
        return false;
    }
    // In pieces, so that a small file costs its own size and not the limit's.
    char piece[16384];
    while (bytes.size() <= limit) {
        const size_t want = std::min(sizeof piece, limit + 1 - bytes.size());
        const size_t got = std::fread(piece, 1, want, file);
        bytes.append(piece, got);
        if (got < want)
            break;
    }
    const bool failed = std::ferror(file);
    std::fclose(file);
    if (failed) {
        error = "the file cannot be read";
        return false;
    }
    if (bytes.size() > limit) {
        error = wxString::Format("the file is larger than %zu bytes", limit);
        return false;
    }
    return true;
}

} // namespace RegularFile
