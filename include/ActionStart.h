// Starting what a launcher entry names, as ActionTarget decides: programs and
// desktop entries, documents, folders and addresses through the desktop's opener,
// and command lines. Nothing is waited for; a failure is logged, with the target
// and the reason, and answered by false.
#pragma once

#include <wx/string.h>

// A program (action 1), as ProgramTarget decides.
bool OpenProgram(const wxString& path);
// Folders and addresses (actions 2 and 3).
bool OpenInBrowser(const wxString& text);
// A command line (action 4), split by the shell's quoting rules but run without a shell.
bool RunCommand(const wxString& command);
