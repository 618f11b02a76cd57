// Whole-file writes that never leave a half-written file behind.
#pragma once

#include <string>

#include <wx/string.h>

// Where a write to path goes, decided at the time of the write: a symbolic link to
// a regular file is written through (target is the file it names, and the link
// stays); anything else that is not a regular file (a link to a FIFO, a device or a
// folder, a dangling or looping link, or such a thing itself) is set aside as the
// first free "<path>.bak", "<path>.bak.1", ... (logged), and target is path. False,
// with the reason in error, when it cannot be set aside.
bool WritablePath(const wxString& path, wxString& target, wxString& error);

// Writes bytes to a new file beside the one WritablePath names, under a name no
// file had ("<name>.tmp." and six letters or digits), flushes it to the disk and
// renames it over that file, so a crash or a full disk during the write leaves the
// old file whole, and nothing standing at another name can hold the write. The new
// file has the old one's mode and group (a group the user may not give: none of
// the group's rights), and no wider rights while it is written; a file that did not
// exist gets the umask's mode. False, with the reason in error, when any step
// failed; the temporary file is then removed.
bool WriteFileAtomically(const wxString& path, const std::string& bytes, wxString& error);

// Removes the temporary files that writes to path cut short by a kill left behind,
// beside the file they were to replace (a link's target): regular files of the
// user's named as WriteFileAtomically names them, each logged. Anything else stays,
// "<name>.tmp" too. True when one was removed.
bool RemoveLeftoverTemporary(const wxString& path);
