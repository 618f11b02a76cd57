// The rules that turn a launcher entry's text into what is started or opened: a
// program, a desktop entry, or a path or address for the desktop's opener. They
// only look at the file system and the search path; the caller starts what they
// name and logs what they refuse.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

struct ActionTarget {
    enum Verdict {
        Refuse,       // start nothing; reason says why
        Run,          // run the program target, without a shell
        DesktopEntry, // start the desktop entry file target through the desktop's launcher
        Open,         // hand target to the desktop's opener
    };
    enum Reason {
        None,
        NothingToStart,        // no program is named
        NoSuchProgram,         // not an executable file, itself or on the search path
        NoSuchFile,            // a path to a file that is not there
        NeitherPathNorAddress, // empty, with a control character, or with no host
    };

    Verdict verdict = Refuse;
    Reason reason = None;
    wxString target;
};

// A program (action 1): an executable file runs itself, a desktop entry goes through
// the desktop's launcher, any other file or a folder opens with its default
// application. A bare name runs from the search path and an address opens in the
// desktop; a file that is not there is refused.
ActionTarget ProgramTarget(const wxString& path);
// A folder or an address (actions 2 and 3): an address with its scheme as it is, an
// existing file or folder as it is, and other text as an address with "http://" (as
// the toolkit's browser call does). Text that can be neither a path nor an address
// is refused.
ActionTarget BrowserTarget(const wxString& text);
// A program started with its arguments: refused when none is named or it is not runnable.
ActionTarget StartTarget(const wxArrayString& args);
// What the desktop's opener is given for target: a path that starts with "-" as
// "./-...", never as an option.
wxString OpenerArgument(const wxString& target);
