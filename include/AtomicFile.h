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
// old file whole, and nothing standing at another name can hold the write. False,
// with the reason in error, when any step failed; the temporary file is then removed.
bool WriteFileAtomically(const wxString& path, const std::string& bytes, wxString& error);

// Removes the temporary files that writes to path cut short by a kill left behind
// (regular files only, each logged; a folder or anything else of such a name stays);
// true when one was removed.
bool RemoveLeftoverTemporary(const wxString& path);
