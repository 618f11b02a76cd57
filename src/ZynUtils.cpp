#include "ZynUtils.h"

#include <memory>
#include <vector>

#include <wx/aboutdlg.h>
#include <wx/apptrait.h>
#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/generic/aboutdlgg.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include "ActionStart.h"
#include "AlertObject.h"
#include "AtomicFile.h"
#include "BitmapManager.h"
#include "ButtonImpl.h"
#include "ConfigImpl.h"
#include "ConfigKeys.h"
#include "EarlyLog.h"
#include "FontManager.h"
#include "HotkeyManager.h"
#include "LaunchWindow.h"
#include "LogWindow.h"
#include "MessageBox.h"
#include "MessageObject.h"
#include "ModalDialogs.h"
#include "NoticeObject.h"
#include "NotifyWindow.h"
#include "PreferenceFrame.h"
#include "SoundManager.h"
#include "SystemPaths.h"
#include "Translations.h"
#include "TrayIcon.h"
#include "WidgetRegistry.h"
#include "WinFX.h"
#include "ZynLog.h"
#include "zplat/Crash.h"
#include "zplat/Process.h"
#include "zplat/Session.h"
#include "zplat/Windows.h"

bool CheckUpdateFlag = true;
bool ShowSplashFlag = true;
bool ModalOpenFlag = false;
bool LockingModeFlag = false;

const char AppName[] = "Zyn Utils";
const char AppVersion[] = "Alpha1";
const char AppAuthor[] = "Orvain (Tavrel)";
const char AppWebHost[] = ZYN_WEB_HOST;
const char AppDate[] = "2013.03.09";
const char CrashReportFlag[] = "ZYN_UTILS_CRASH_REPORT=1";

namespace {

// A save at the end failed: the menu or the settings on disk are not what the run
// held. Kept beyond the application object, for main.
bool SaveFailed = false;

const long kFatalStyle = wxOK | wxICON_ERROR | wxCENTRE;

void ShowFatalError(const wxString& text)
{
    ShowMessageBox(text, _("Fatal Error"), kFatalStyle);
}

// The connection to the display is gone: what the end of the session writes is
// written from memory, as nothing of it needs the display, and nothing here asks it.
void SaveWithoutDisplay(ZynUtils& app)
{
    StopLogBoxes(app.logWindow);
    ZLOG_ERROR("The connection to the display was lost: the menu and the settings are written and the program ends.");
    if (app.launcher && !app.launcher->IsClosing()) // a closing launcher has written its file
        app.launcher->SaveLauncherXml();
    StoreWidgetPositions();
    DestroyAllConfigs();
}

// The Updater, when the build has one: "zyn-updater" in AppDir, not waited for.
// Its question is a plain message box, which the themed windows (the welcome
// first) would cover: while it runs, its windows count as the program's dialogs.
// What it says goes to the verbose log.
void StartUpdater()
{
    const wxString updater = AppPath("zyn-updater");
    if (!wxFileExists(updater))
        return;
    ZLOG_INFO("Starting the Updater.");
    std::string error;
    int pid = 0;
    const bool started = zplat::StartProcess({updater.utf8_string()}, error, [](const zplat::ProcessEnd& end) {
        zplat::GetWindowService().SetHelperProcess(0);
        if (!end.output.empty())
            ZLOG_INFO("zyn-updater: %s", wxString::FromUTF8(end.output).Trim());
    }, &pid);
    if (!started) {
        ZLOG_ERROR("Cannot start \"%s\": %s.", updater, wxString::FromUTF8(error));
        return;
    }
    zplat::GetWindowService().SetHelperProcess(pid);
}

// Toolkit asserts go to the log: a dialog would stop a resident program cold.
void LogAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ZLOG_ERROR("Assertion failed: %s (%s) at %s:%d in %s", cond, msg, file, line, func);
}

ModalDialogs OpenDialogs;

// The log's boxes are the program's own from the first record on, before its log exists.
class AppTraits : public wxGUIAppTraits {
public:
    wxLog* CreateLogTarget() override { return new BoxLog; }
};

// The toolkit's own texts that the program's windows show: its stock buttons, the
// file pickers' button, the about box and the log box. The toolkit's catalogs are
// left out (with a locale the system lacks they hid the start's error box), so the
// program's catalog carries these few in the toolkit's wording.
[[maybe_unused]] const char* const ToolkitTexts[] = {
    wxTRANSLATE("&OK"),        wxTRANSLATE("&Cancel"),     wxTRANSLATE("&Copy"),       wxTRANSLATE("&Save"),
    wxTRANSLATE("Browse"),     wxTRANSLATE("About %s"),    wxTRANSLATE("Developers"),  wxTRANSLATE("Translators"),
    wxTRANSLATE("%s Error"),   wxTRANSLATE("%s Warning"),  wxTRANSLATE("%s Information"), wxTRANSLATE("&Details"),
};

} // namespace

ZynUtils& wxGetApp()
{
    return *static_cast<ZynUtils*>(wxApp::GetInstance());
}

wxWindow* LauncherWindow()
{
    return wxGetApp().launcher;
}

ZynUtils::ZynUtils()
{
    // The toolkit names the program by it, as in the title of its log box ("%s Error").
    SetAppDisplayName(AppName);
}
ZynUtils::~ZynUtils() = default;

wxAppTraits* ZynUtils::CreateTraits()
{
    return new AppTraits;
}

bool ZynUtils::OnInit()
{
    wxSetAssertHandler(LogAssert);
    // Until the verbose log is chosen; a start that does not run says why on standard error.
    EarlyLog early;
    wxInitAllImageHandlers();
    // Before anything is read from it, the catalogs of "./Langs" first.
    const wxString startDir = AppDir;
    const bool movedToProgram = ChooseAppDir();
    const wxArrayString skippedCatalogs = InitTranslations(m_locale);

    if (!CheckEnvironment())
        return false;

    ConfigImpl* core = GetConfig(cfg::Core);
    early.StepAside();
    if (core->ReadBool(cfg::General, cfg::VerboseMode, false)) {
        logWindow = new LogWindow();
        zplat::SetCrashLogPath(AppPath("Verbose.log").utf8_string());
    }
    early.HandOn(); // the verbose log's file is open: what came before is written first

    ZLOG_INFO("Zyn Utils Started.");
    ZLOG_INFO("Initializing...");
    for (const wxString& skipped : skippedCatalogs)
        ZLOG_ERROR("%s", skipped);
    if (movedToProgram)
        ZLOG_INFO("The working folder \"%s\" holds no program data (Fonts/ and Images/); the program's folder \"%s\" is used.",
                  startDir, AppDir);
    // Real-time priority can starve the whole desktop; the program keeps its normal priority.
    ZLOG_INFO("Real-time priority skipped.");
    // What a kill during a save left is of no use: the files it was to replace are whole.
    RemoveLeftoverTemporary(AppPath("Configs/" + wxString(cfg::Core) + ".xml"));
    RemoveLeftoverTemporary(AppPath("launcher.xml"));

    if (!InitManagers())
        return false;

    trayIcon = new TrayIcon();
    launcher = new LaunchWindow(launcher); // reads "launcher.xml"
    SetTopWindow(launcher);
    // The hot key needs its window before ApplySettings grabs it.
    HotkeyManager::SetHotkeyWindow(launcher);
    HotkeyManager::SetGestureShow([this] { ShowLauncher(true); });
    SetActionRunner([this](int type, const wxString& command) { return ExecuteAction(type, command); });

    ApplySettings();

    if (ShowSplashFlag) {
        // The welcome picture stands on the welcome balloon and goes with it.
        MessageObject* welcome = ShowMessage(_("Zyn Utils Starts Successfully."), false);
        NoticeObject* notice = new NoticeObject(welcome, BitmapManager::System(ETC_WELCOME), 0, wxDefaultPosition);
        welcome->Show(true);
        notice->Show(true);
        SoundManager::Play(SOUND_WELCOME);
    }

    if (CheckUpdateFlag)
        StartUpdater();

    ZLOG_INFO("Zyn Utils is ready.");
    zplat::GetSession().AnnounceReady();
    // The root menu's first open then costs what every later one does; done
    // after the announcement, since the program already answers.
    launcher->CallAfter([this] {
        if (launcher)
            launcher->PrepareRoot();
    });
    return true;
}

int ZynUtils::OnExit()
{
    ZLOG_INFO("Exiting...");
    delete trayIcon;
    trayIcon = nullptr;
    HotkeyManager::SetHook(false);
    DeleteWidgets(); // the widgets write their positions into "Core"
    FontManager::Release();
    if (!DestroyAllConfigs())
        SaveFailed = true;
    delete logWindow;
    logWindow = nullptr;
    // The next instance may start the moment the claim goes: it must find the hot key free.
    HotkeyManager::ClearHotkey();
    zplat::GetSession().ReleaseInstance();
    return 0;
}

bool ZynUtils::CheckEnvironment()
{
    zplat::Session& session = zplat::GetSession();
    const std::vector<std::string> missing = session.MissingDisplayFeatures();
    if (!missing.empty()) {
        wxString list;
        for (const std::string& what : missing)
            list += (list.empty() ? "" : ", ") + wxString::FromUTF8(what);
        ShowFatalError(wxString::Format(_("System requires an X11 display with the XTEST, X Input 2 and SHAPE extensions. Missing: %s."), list));
        return false;
    }
    uint32_t waitedMs = 0;
    switch (session.ClaimInstance(waitedMs)) {
    case zplat::StartClaim::Claimed:
        break;
    case zplat::StartClaim::ShownOther:
        return false; // the running instance was asked to show its launcher
    case zplat::StartClaim::TimedOut:
        ZLOG_ERROR("Another instance of Zyn Utils is starting or ending and did not answer within ten "
                   "seconds: this start ends.");
        return false;
    }
    if (waitedMs > 0)
        ZLOG_INFO("Another instance of Zyn Utils was starting or ending: this start waited %u ms for its end.",
                  waitedMs);
    session.SetDisplayLostHandler([this] { SaveWithoutDisplay(*this); });
    OpenDialogs.Register();
    session.SetShowRequestHandler([this] {
        ZLOG_INFO("A second start asked for the launcher.");
        ShowLauncher(true);
    });
    // Ending the session must not lose the settings: shut down as Quit does, without asking.
    // No box may hold the end either: records go to the verbose log and standard error
    // from now on, and the boxes already open are answered.
    session.SetTerminateHandler([this] {
        static bool ending = false;
        if (!ending) {
            ending = true;
            // A start from now on waits for this instance's end and runs.
            zplat::GetSession().EndShowRequests();
            StopLogBoxes(logWindow);
            // A toolkit loop may still run when the launcher goes, where leaving the main
            // loop is ignored: leave it from the main loop's own idle time.
            Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
                event.Skip();
                if (!launcher && GetMainLoop() && GetMainLoop()->IsRunning())
                    ExitMainLoop();
            });
        }
        OpenDialogs.EndAll([this] { Quit(false); });
    });

    InstallCrashReport(); // in the catalog's language now
    return true;
}

bool InitManagers()
{
    bool ready = FontManager::Initial();
    ready = ready && HotkeyManager::Initial();
    ready = ready && BitmapManager::Initial();
    if (!ready) {
        ShowFatalError(_("An error occurred while initializing application."));
        return false;
    }
    SoundManager::Initial(); // a sound that failed stays silent
    CreateWidgets();
    return true;
}

void InstallCrashReport()
{
    zplat::CrashReport report;
    report.text = wxString(_("Oops!")).utf8_string() + ": " +
                  wxString(_("Zyn Utils was already stopped :(\nFor more information, please enable 'Verbose Mode' to generate a complete log file.")).utf8_string();
    report.envFlag = CrashReportFlag;
    zplat::InstallCrashHandler(report);
}

void ReportFatalError()
{
    ShowMessageBox(_("Zyn Utils was already stopped :(\nFor more information, please enable 'Verbose Mode' to generate a complete log file."),
                   _("Oops!"), kFatalStyle);
}

bool ZynUtils::ShowLauncher(bool show)
{
    if (!launcher || ModalOpenFlag)
        return false;
    return launcher->Show(show);
}

bool ZynUtils::ToggleLauncher()
{
    if (!launcher || ModalOpenFlag)
        return false;
    launcher->Toggle();
    return true;
}

void ZynUtils::ShowPreference()
{
    // Over the launcher window; it lives until it is closed and keeps the modal flag set meanwhile.
    auto* preferences = new PreferenceFrame(LauncherWindow());
    preferences->Show(true);
}

void ZynUtils::ApplySettings()
{
    ConfigImpl* core = GetConfig(cfg::Core);
    CheckUpdateFlag = core->ReadBool(cfg::General, cfg::CheckUpdate, true);
    ShowSplashFlag = core->ReadBool(cfg::Appearance, cfg::ShowSplash, true);
    if (core->ReadBool(cfg::General, cfg::StartWithSystem, false))
        CreateStartupShortcut();
    else
        RemoveStartupShortcut();

    core->WriteString(cfg::Application, cfg::Name, AppName);
    core->WriteString(cfg::Application, cfg::Version, AppVersion);
    core->WriteString(cfg::Application, cfg::Author, AppAuthor);
    core->WriteString(cfg::Application, cfg::Web, AppWebHost);
    core->WriteString(cfg::Application, cfg::Date, AppDate);

    ButtonImpl::LoadSettings();
    LoadAnimateSpeed();
    LoadLaunchSettings();
    SoundManager::LoadSettings();
    LoadWidgetSettings();
    HotkeyManager::LoadSettings();
}

void ZynUtils::Quit(bool ask)
{
    if (ask && ShowConfirm(_("Are you sure to Exit ?")) == wxNO)
        return;
    zplat::GetSession().EndShowRequests();
    ZLOG_INFO("Shutting down...");
    // Closing the launcher writes "launcher.xml"; its destruction ends the loop.
    if (launcher) {
        launcher->Close(false);
        if (!launcher->SavedAtClose())
            SaveFailed = true;
    } else {
        Exit();
    }
}

bool SaveFailedAtEnd()
{
    return SaveFailed;
}

bool ZynUtils::ExecuteAction(const int& type, const wxString& command)
{
    bool result = false;
    switch (type) {
    case ACTION_PROGRAM:
        result = OpenProgram(command);
        break;
    case ACTION_FOLDER:
    case ACTION_URL:
        result = OpenInBrowser(command);
        break;
    case ACTION_COMMAND:
        result = RunCommand(command);
        break;
    case ACTION_PREFERENCE:
        ShowPreference();
        result = true;
        break;
    case ACTION_ABOUT:
        ShowAboutBox();
        return true;
    case ACTION_QUIT:
        Quit();
        return true;
    case ACTION_PLUGIN:
        ToggleWidget(command); // a refused switch still closes the launcher
        result = true;
        break;
    default:
        return false;
    }
    if (launcher)
        launcher->Show(false);
    return result;
}

wxAboutDialogInfo AboutBoxInfo()
{
    wxAboutDialogInfo info;
    info.SetName(AppName);
    info.SetVersion(AppVersion);
    info.SetDescription(_("A Veyrune Look'n'Feel launcher with powerful utilities."));
    info.SetCopyright(wxString::Format("(C) 2008-2013 %s", AppAuthor));
    info.SetWebSite(AppWebHost, AppWebHost);
    info.AddDeveloper("Program by Orvain (Tavrel)");
    info.AddDeveloper("\nwxWidgets by various developers and contributors");
    info.AddDeveloper("\nFreeType by David Turner, Robert Wilhelm, Werner Lemberg and contributors");
    info.AddTranslator("English by Orvain (Tavrel)");
    info.AddTranslator("\nSimplified Chinese by Orvain (Tavrel)");
    info.AddTranslator("\nTraditional Chinese by Orvain (Tavrel)");
    return info;
}

wxDialog* CreateAboutBox(wxWindow* parent)
{
    auto* box = new wxGenericAboutDialog(AboutBoxInfo(), parent);
    // The toolkit lays the texts one standard border off the edges, where they look
    // cut: a dialog's margin is two.
    if (wxSizer* top = box->GetSizer(); top && !top->IsEmpty()) {
        top->GetItem(size_t(0))->SetBorder(2 * wxSizerFlags::GetDefaultBorder());
        top->SetSizeHints(box);
        box->CentreOnScreen();
    }
    return box;
}

void ShowAboutBox()
{
    // Modal, so it stays above the launcher: on GTK the native box and
    // wxGenericAboutBox are both modeless.
    std::unique_ptr<wxDialog> box(CreateAboutBox(nullptr));
    box->ShowModal();
}
