#include "SystemPaths.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "AtomicFile.h"
#include "ZynLog.h"
#include "zplat/Desktop.h"
#include "zplat/Process.h"

namespace {

// The file system speaks UTF-8 here; the toolkit's locale is not set up yet at
// static initialisation, so the conversion is named rather than taken from it.
wxString GetCurrentDir()
{
    char* cwd = getcwd(nullptr, 0);
    const wxString dir = cwd ? wxString::FromUTF8(cwd) : wxString();
    free(cwd);
    return dir;
}

wxString GetStartupDir() { return wxString::FromUTF8(zplat::AutostartDir()); }

bool HoldsProgramData(const wxString& dir)
{
    return !dir.empty() && wxDirExists(dir + "/Fonts") && wxDirExists(dir + "/Images");
}

} // namespace

wxString AppDir = GetCurrentDir();
wxString StartupDir = GetStartupDir();

bool ChooseAppDir()
{
    if (HoldsProgramData(AppDir))
        return false;
    const wxString programDir = wxString::FromUTF8(zplat::ExecutableDir());
    if (programDir != AppDir && HoldsProgramData(programDir)) {
        AppDir = programDir;
        EnterAppDir();
        return true;
    }
    // The start fails for want of fonts or pictures; its box cannot say where they were looked for.
    const wxString text = wxString::Format("zyn-utils: the program's data (Fonts/ and Images/) is neither in the working "
                                           "folder \"%s\" nor in the program's folder \"%s\".\n",
                                           AppDir, programDir);
    fputs(text.utf8_str(), stderr);
    return false;
}

wxString AppPath(const wxString& relative)
{
    return AppDir.empty() ? relative : AppDir + "/" + relative;
}

void EnterAppDir()
{
    wxLogNull quiet; // an empty or vanished AppDir leaves the directory as it is
    wxSetWorkingDirectory(AppDir);
}

wxString StartupShortcutPath() { return StartupDir + "/Zyn Utils.desktop"; }

bool RemoveStartupShortcut()
{
    const wxString path = StartupShortcutPath();
    return !StartupDir.empty() && wxFileExists(path) && wxRemoveFile(path);
}

bool CreateStartupShortcut()
{
    RemoveStartupShortcut();
    wxString error;
    if (AppDir.empty()) {
        error = "the program's folder is unknown";
    } else if (StartupDir.empty()) {
        error = "the autostart folder is unknown";
    } else {
        wxLogNull quiet;
        if (!wxFileName::Mkdir(StartupDir, 0700, wxPATH_MKDIR_FULL))
            error = "the autostart folder cannot be created";
    }
    if (error.empty()) {
        const std::string text = zplat::DesktopEntryText("Zyn Utils", AppPath("zyn-utils").utf8_string(), AppDir.utf8_string());
        if (WriteFileAtomically(StartupShortcutPath(), text, error))
            return true;
    }
    ZLOG_ERROR("Can not write the start-up entry \"%s\": %s.", StartupShortcutPath(), error);
    return false;
}
