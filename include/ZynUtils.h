// The application object: start-up and shut-down, and the few global entry
// points (show the launcher, apply the settings, quit, run an action).
#pragma once

#include <wx/aboutdlg.h>
#include <wx/app.h>
#include <wx/intl.h>
#include <wx/string.h>

#include "AppShared.h"

class LogWindow;
class wxDialog;
class wxWindow;
class TrayIcon;
class LaunchWindow;

class ZynUtils : public wxApp {
public:
    ZynUtils();
    ~ZynUtils() override;

    bool OnInit() override;
    int OnExit() override;

    bool CheckEnvironment();

    bool ShowLauncher(bool show);
    bool ToggleLauncher();
    void ShowPreference();
    void ApplySettings();
    // Asks first unless ask is false (the session's end); then closes the launcher
    // (or ends the loop), so OnExit saves.
    void Quit(bool ask = true);
    bool ExecuteAction(const int& type, const wxString& command);

    wxLocale m_locale;
    LogWindow* logWindow = nullptr;
    TrayIcon* trayIcon = nullptr;
    LaunchWindow* launcher = nullptr;

protected:
    wxAppTraits* CreateTraits() override;
};

ZynUtils& wxGetApp();

bool InitManagers();
// What the about box shows.
wxAboutDialogInfo AboutBoxInfo();
// The about box, not yet shown.
wxDialog* CreateAboutBox(wxWindow* parent);
void ShowAboutBox();
// Installs the crash handler with the report's texts as the catalogs give them now
// (in main before the toolkit starts, and again once the catalogs are loaded).
void InstallCrashReport();
// The crash report box; shown by the report process that the crash handler starts.
void ReportFatalError();
// The environment flag that makes a start of the program show the crash report.
extern const char CrashReportFlag[];
// Whether the end could not write the menu or the settings; the process then ends
// with status 1. The toolkit drops OnExit's result: main returns it.
bool SaveFailedAtEnd();

extern bool CheckUpdateFlag;
extern bool ShowSplashFlag;

// Application catalog values.
extern const char AppName[];
extern const char AppVersion[];
extern const char AppAuthor[];
extern const char AppWebHost[];
extern const char AppDate[];
