/*
 * Runs one update check as a wx program with no window of its own. OnInit sends the toolkit's log
 * messages and asserts to stderr, loads image handlers and translations, then calls CheckForUpdate
 * with a message box as the question and the default browser as the page opener. Returning false
 * from OnInit ends the program without entering the event loop.
 */
#include "Updater.h"

#include <cstdio>

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "Translations.h"
#include "UpdateInfo.h"
#include "ZynLog.h"

namespace {

// Nothing of the toolkit's may pop up: its messages and asserts go to stderr.
void AssertToStderr(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    const wxString text = wxString::Format("zyn-updater: assertion failed: %s (%s) at %s:%d in %s\n", cond, msg, file, line, func);
    fputs(text.utf8_str(), stderr);
}

} // namespace

bool Updater::OnInit()
{
    // SetActiveTarget returns the previous log target, which is deleted here once it is replaced.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxSetAssertHandler(AssertToStderr);
    wxInitAllImageHandlers();
    for (const wxString& skipped : InitTranslations(m_locale))
        ZLOG_ERROR("%s", skipped);

    CheckForUpdate(
        UpdateTextAddress(), UpdateDeadlineMs(),
        [](const wxString& question, const wxString& caption) {
            // The box has no parent window, so it is centred on the screen.
            return wxMessageBox(question, caption, wxOK | wxCANCEL | wxCENTRE, nullptr) == wxOK;
        },
        [](const wxString& page) { wxLaunchDefaultBrowser(page, 0); });
    return false;
}

wxIMPLEMENT_APP_NO_MAIN(Updater);

// The program takes no arguments: the toolkit sees none either.
int main(int argc, char** argv)
{
    int count = 1;
    char* args[] = {argv[0], nullptr};
    return wxEntry(count, args);
}
