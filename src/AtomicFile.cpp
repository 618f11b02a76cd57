#include "AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "XmlFile.h"
#include "ZynLog.h"

namespace {

wxString LastError() { return wxString::FromUTF8(std::strerror(errno)); }

const char TemporaryMark[] = ".tmp";
const size_t TemporaryLetters = 6;
const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Whether path is a symbolic link to a regular file; target is then that file
// ("" when it cannot be named).
bool IsLinkToFile(const wxString& path, wxString& target)
{
    struct stat st;
    if (lstat(path.fn_str(), &st) != 0 || !S_ISLNK(st.st_mode) || stat(path.fn_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    target.clear();
    if (char* real = realpath(path.fn_str(), nullptr)) {
        target = wxString(real, wxConvFile);
        free(real);
    }
    return true;
}

// Creates a new file "<path>.tmp.XXXXXX" with mode for writing, under a name nothing
// had: O_EXCL neither opens nor follows what is there, it tries the next name.
int CreateTemporary(const wxString& path, mode_t mode, wxString& temp)
{
    static std::mt19937 random(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ getpid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string letters(TemporaryLetters, ' ');
        for (char& c : letters)
            c = Letters[random() % (sizeof Letters - 1)];
        temp = path + TemporaryMark + "." + letters;
        const int fd = open(temp.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Whether name is one the writes to a file called base give their temporary files:
// "<base>.tmp.XXXXXX".
bool IsTemporaryOf(const std::string& name, const std::string& base)
{
    const std::string stem = base + TemporaryMark;
    return name.size() == stem.size() + 1 + TemporaryLetters && name.compare(0, stem.size() + 1, stem + ".") == 0 &&
           name.find_first_not_of(Letters, stem.size() + 1) == std::string::npos;
}

// Gives the file open at fd the group and mode of the file it replaces. The group
// first, so that the mode never opens it to a group that could not read the old
// one; a group the user may not give leaves it without the group's rights.
void TakeAccessOf(int fd, const struct stat& old)
{
    mode_t mode = old.st_mode & 07777;
    if (fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        mode &= ~static_cast<mode_t>(S_IRWXG);
    fchmod(fd, mode); // when it fails, the file stays its owner's alone
}

} // namespace

bool WritablePath(const wxString& path, wxString& target, wxString& error)
{
    target = path;
    struct stat st;
    if (lstat(path.fn_str(), &st) != 0 || S_ISREG(st.st_mode))
        return true; // nothing there, or nothing known: the write reports its own failure
    if (IsLinkToFile(path, target)) {
        if (target.empty())
            error = LastError();
        return !target.empty();
    }
    target = path;
    // rename(2) over it would turn a FIFO or a device into a file, or replace the
    // link, and a folder would hold every save: it is kept aside, as a settings
    // file that cannot be read is.
    const wxString backup = XmlFile::BackupName(path);
    if (backup.empty() || std::rename(path.fn_str(), backup.fn_str()) != 0) {
        error = wxString::Format("it is no regular file and cannot be kept aside (%s)",
                                 backup.empty() ? wxString("too many copies") : LastError());
        return false;
    }
    ZLOG_ERROR("\"%s\" is not a regular file nor a link to one; it is kept as \"%s\" and a file is written in its place.",
               path, backup);
    return true;
}

bool WriteFileAtomically(const wxString& written, const std::string& bytes, wxString& error)
{
    wxString path;
    if (!WritablePath(written, path, error))
        return false;
    wxLogNull quiet; // the caller reports the reason once, in its own words
    // The new content is its owner's alone until it has the old file's rights: a
    // private file is never readable by others, not even during the write. A new
    // file gets the umask's mode, as any other program's.
    struct stat old;
    const bool replacing = stat(path.fn_str(), &old) == 0 && S_ISREG(old.st_mode);
    wxString temp;
    const int fd = CreateTemporary(path, replacing ? 0600 : 0666, temp);
    if (fd < 0) {
        error = LastError();
        return false;
    }
    wxFile file(fd);
    bool ok = true;
    errno = 0;
    if (file.Write(bytes.data(), bytes.size()) != bytes.size()) {
        error = errno ? LastError() : wxString("short write");
        ok = false;
    } else if (replacing) {
        TakeAccessOf(fd, old);
    }
    if (ok && !file.Flush()) {
        error = LastError();
        ok = false;
    }
    if (!file.Close() && ok) {
        error = LastError();
        ok = false;
    }
    // rename(2), never a copy: the switch to the new content is a single step.
    if (ok && std::rename(temp.fn_str(), path.fn_str()) != 0) {
        error = LastError();
        ok = false;
    }
    if (!ok)
        unlink(temp.fn_str());
    return ok;
}

bool RemoveLeftoverTemporary(const wxString& path)
{
    wxString target;
    const wxFileName file(IsLinkToFile(path, target) && !target.empty() ? target : path);
    const wxString folder = file.GetPath().empty() ? wxString(".") : file.GetPath();
    const std::string base(file.GetFullName().fn_str());
    DIR* dir = opendir(folder.fn_str());
    if (!dir)
        return false;
    bool removed = false;
    while (const dirent* entry = readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, base))
            continue;
        const wxString temp = folder + "/" + wxString(entry->d_name, wxConvFile);
        // Only a file of the program's own making: a folder or a FIFO of that name,
        // or a file of another user, is not; none of them stands in the way of a save.
        struct stat st;
        if (lstat(temp.fn_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
            continue;
        if (unlink(temp.fn_str()) != 0) {
            ZLOG_ERROR("Cannot remove \"%s\", left by a save that did not finish: %s.", temp, LastError());
            continue;
        }
        ZLOG_INFO("Removed \"%s\", left by a save that did not finish.", temp);
        removed = true;
    }
    closedir(dir);
    return removed;
}
