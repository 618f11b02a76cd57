/*
 * Decides what the launcher should do with a path, an address or an argument list, returning an
 * ActionTarget that carries either a verdict with its target or a refusal reason. ProgramTarget,
 * BrowserTarget and StartTarget combine filesystem tests with the syntax helpers above them, and
 * Target and Refused build the results. Nothing is cached: every decision reads the filesystem and
 * PATH at call time.
 */
#include "ActionTarget.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/wxcrt.h>

namespace {

// Whether program names an executable file, itself or (a bare name) in a folder of PATH.
bool IsRunnable(const wxString& program)
{
    // A slash makes it a path that is tested directly; directories are excluded because they can
    // carry the execute bit too.
    if (program.Contains("/"))
        return wxFileName::IsFileExecutable(program) && !wxDirExists(program);
    wxString path;
    wxGetEnv("PATH", &path);
    // '\0' as the escape character disables escaping; empty PATH entries are skipped, and the
    // recursive call always contains a slash, so it goes only one level deep.
    for (const wxString& dir : wxSplit(path, ':', '\0'))
        if (!dir.empty() && IsRunnable(dir + "/" + program))
            return true;
    return false;
}

// Whether text starts with an address scheme ("https:", "mailto:").
bool HasScheme(const wxString& text)
{
    const size_t colon = text.find(':');
    // Requiring at least two characters before the colon means "a:" is not taken as a scheme,
    // while "mailto:x" (colon at 6) is.
    if (colon == wxString::npos || colon < 2 || !wxIsalpha(text[0]))
        return false;
    for (size_t i = 1; i < colon; ++i)
        if (!wxIsalnum(text[i]) && text[i] != '+' && text[i] != '-' && text[i] != '.')
            return false;
    return true;
}

// Whether host (of an address without a scheme) can name a host: a name or an
// address in brackets, not an option.
bool IsHostName(const wxString& host)
{
    // A leading '-' would reach the opener as an option.
    if (host.empty() || host[0] == '-' || host[0] == '.')
        return false;
    if (host[0] == '[')
        return host.Last() == ']';
    // Non-ASCII characters pass, so internationalised names are accepted.
    for (const wxUniChar c : host)
        if (c.IsAscii() && !wxIsalnum(c) && c != '-' && c != '.' && c != '_')
            return false;
    return true;
}

ActionTarget Target(ActionTarget::Verdict verdict, const wxString& target)
{
    ActionTarget t;
    t.verdict = verdict;
    t.target = target;
    return t;
}

ActionTarget Refused(ActionTarget::Reason reason)
{
    ActionTarget t;
    t.reason = reason;
    return t;
}

} // namespace

ActionTarget ProgramTarget(const wxString& path)
{
    if (wxDirExists(path) || (!wxFileExists(path) && HasScheme(path)))
        return Target(ActionTarget::Open, path);
    if (!wxFileExists(path)) {
        // A bare name is assumed to be a program and is left to StartTarget to resolve through
        // PATH.
        if (!path.Contains("/"))
            return Target(ActionTarget::Run, path);
        return Refused(ActionTarget::NoSuchFile);
    }
    if (path.EndsWith(".desktop"))
        return Target(ActionTarget::DesktopEntry, path);
    if (wxIsExecutable(path))
        return Target(ActionTarget::Run, path);
    return Target(ActionTarget::Open, path);
}

ActionTarget BrowserTarget(const wxString& text)
{
    // Control characters are refused first, even in names of existing files.
    for (const wxUniChar c : text)
        if (c < 0x20 || c == 0x7F)
            return Refused(ActionTarget::NeitherPathNorAddress);
    if (text.empty())
        return Refused(ActionTarget::NeitherPathNorAddress);
    if (HasScheme(text) || wxFileExists(text) || wxDirExists(text))
        return Target(ActionTarget::Open, text);
    // For "u@host:8080/a" this yields "u@host:8080", then "host:8080", then "host"; "[::1]:80"
    // keeps "[::1]".
    wxString host = text.substr(0, text.find_first_of("/?#"));
    host = host.AfterLast('@');
    if (!host.StartsWith("["))
        host = host.BeforeFirst(':');
    else if (host.Contains("]:"))
        host = host.BeforeLast(':');
    if (!IsHostName(host))
        return Refused(ActionTarget::NeitherPathNorAddress);
    return Target(ActionTarget::Open, "http://" + text);
}

ActionTarget StartTarget(const wxArrayString& args)
{
    if (args.empty() || args[0].empty())
        return Refused(ActionTarget::NothingToStart);
    // Look first: a program that is not there must not count as started.
    if (!IsRunnable(args[0]))
        return Refused(ActionTarget::NoSuchProgram);
    return Target(ActionTarget::Run, args[0]);
}

// "-x" becomes "./-x", so the opener reads it as a file and not as an option.
wxString OpenerArgument(const wxString& target) { return target.StartsWith("-") ? "./" + target : target; }
