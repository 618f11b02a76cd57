// The records of starting an action are the application's, as ZynUtils::ExecuteAction
// runs it: they keep its source.
#define ZYN_LOG_FILE "src/ZynUtils.cpp"

#include "ActionStart.h"

#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/cmdline.h>

#include "ActionTarget.h"
#include "ZynLog.h"
#include "zplat/Desktop.h"
#include "zplat/Process.h"

namespace {

// Starts argv without waiting, as the user would; false (logged) when no process could be started.
bool Spawn(const wxArrayString& args)
{
    const ActionTarget start = StartTarget(args);
    if (start.reason == ActionTarget::NothingToStart) {
        ZLOG_ERROR("Nothing to start.");
        return false;
    }
    if (start.reason == ActionTarget::NoSuchProgram) {
        ZLOG_ERROR("Cannot start \"%s\": no such program.", args[0]);
        return false;
    }
    std::vector<std::string> argv;
    for (const wxString& arg : args)
        argv.push_back(arg.utf8_string());
    std::string error;
    if (!zplat::StartProcess(argv, error)) {
        ZLOG_ERROR("Cannot start \"%s\": %s.", args[0], wxString::FromUTF8(error));
        return false;
    }
    return true;
}

// Documents, folders and addresses go to the desktop's opener, in argv form, so
// spaces and quotes in a path reach it whole. The opener answers only by its exit,
// long after the launcher has gone: a failure is reported then, with what it said
// in the verbose log rather than on the terminal.
bool OpenWithDesktop(const wxString& target)
{
    const wxString path = OpenerArgument(target);
    std::string error;
    const bool started = zplat::StartProcess({"xdg-open", path.utf8_string()}, error, [path](const zplat::ProcessEnd& end) {
        if (!end.output.empty())
            ZLOG_INFO("xdg-open \"%s\": %s", path, wxString::FromUTF8(end.output).Trim());
        if (end.exitCode != 0)
            ZLOG_ERROR("Cannot open \"%s\": xdg-open ended with status %d.", path, end.exitCode);
    });
    if (!started)
        ZLOG_ERROR("Cannot start \"xdg-open\": %s.", wxString::FromUTF8(error));
    return started;
}

} // namespace

bool OpenProgram(const wxString& path)
{
    const ActionTarget program = ProgramTarget(path);
    switch (program.verdict) {
    case ActionTarget::Open:
        return OpenWithDesktop(program.target);
    case ActionTarget::Run:
        return Spawn(wxArrayString(1, &program.target));
    case ActionTarget::DesktopEntry: {
        std::string error;
        if (zplat::LaunchDesktopEntry(path.utf8_string(), error))
            return true;
        ZLOG_ERROR("Cannot start \"%s\": %s.", path, wxString::FromUTF8(error));
        return false;
    }
    case ActionTarget::Refuse:
        break;
    }
    ZLOG_ERROR("Cannot open \"%s\": no such file.", path);
    return false;
}

bool OpenInBrowser(const wxString& text)
{
    const ActionTarget target = BrowserTarget(text);
    if (target.verdict == ActionTarget::Refuse) {
        ZLOG_ERROR("Cannot open \"%s\": it is neither a path nor an address.", text);
        return false;
    }
    return OpenWithDesktop(target.target);
}

bool RunCommand(const wxString& command)
{
    return Spawn(wxCmdLineParser::ConvertStringToArgs(command, wxCMD_LINE_SPLIT_UNIX));
}
