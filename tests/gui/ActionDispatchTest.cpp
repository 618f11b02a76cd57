// The application's entry points around the launcher: the actions of the
// launcher's entries (what they start, with which arguments, and whether the
// launcher fades out), the about box, quitting, and applying the settings.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <wx/aboutdlg.h>
#include <wx/collpane.h>
#include <wx/generic/aboutdlgg.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/weakref.h>

#include "AlertObject.h"
#include "ButtonImpl.h"
#include "ConfigImpl.h"
#include "ConfigKeys.h"
#include "HotkeyManager.h"
#include "LaunchWindow.h"
#include "LauncherFixture.h"
#include "PreferenceFrame.h"
#include "SoundManager.h"
#include "SystemPaths.h"

using zyntest::ExpectAlert;
using zyntest::LauncherTest;
using zyntest::LogCapture;
using zyntest::PumpUntil;
using zyntest::ReadFile;

namespace {

// Every text the about box shows, collapsed parts included.
class ExpectAbout : public wxExpectModalBase<wxGenericAboutDialog, ExpectAbout> {
public:
    // Keeps a reference to the caller's string, so that string must outlive the expectation; the
    // texts are read from it after wxTEST_DIALOG returns.
    explicit ExpectAbout(std::string& texts) : texts(texts) {}

protected:
    // Called while the about box is modal: it walks the box's windows, then returns wxID_OK so the
    // box ends as if OK were pressed and the action can return.
    int OnInvoked(wxGenericAboutDialog* dialog) const override
    {
        Collect(dialog);
        return wxID_OK;
    }

private:
    // Depth-first over the window tree, each parent before its children; children of a collapsed
    // pane are still in the tree, so their texts are gathered too. A plain text adds "label|", a
    // link adds "label@address|".
    void Collect(wxWindow* window) const
    {
        if (auto* text = dynamic_cast<wxStaticText*>(window))
            texts += text->GetLabel().utf8_string() + "|";
        if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(window))
            texts += link->GetLabel().utf8_string() + "@" + link->GetURL().utf8_string() + "|";
        for (wxWindow* child : window->GetChildren())
            Collect(child);
    }
    // A reference member, so the const methods above can still append to the caller's string.
    std::string& texts;
};

// Each test gets a fresh application directory, a launcher read from it, and a bin folder whose
// recording programs shadow the real ones on PATH.
class ActionDispatch : public LauncherTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and appDir is released only after the base tear-down, in
        // reverse order.
        LauncherTest::SetUp();
        appDir = std::make_unique<zyntest::ScopedAppDir>();
        // One menu with the single item "A"; the quit test looks for "<name>A</name>" when the
        // file is written again.
        zyntest::WriteFile(*appDir / "launcher.xml",
                           "<Launcher><menu type=\"1\"><item><name>A</name><icon><normal/><hover/><press/></icon>"
                           "<panel><type>0</type><descrip/><image/></panel></item></menu></Launcher>");
        // The new window becomes the application's launcher, so ExecuteAction and Quit act on it.
        launcher = new LaunchWindow(wxGetApp().launcher);
        wxGetApp().launcher = launcher;
        // Programs the actions start, first on the search path: each records its arguments, one a line.
        std::filesystem::create_directory(Bin());
        for (const char* program : {"xdg-open", "recorder"})
            MakeProgram(Bin() + "/" + program, Bin() + "/" + program + ".txt");
        // Kept so TearDown can put the search path back for the tests that follow.
        oldPath = getenv("PATH");
        setenv("PATH", (Bin() + ":" + oldPath).c_str(), 1);
    }

    void TearDown() override
    {
        setenv("PATH", oldPath.c_str(), 1);
        // The weak reference is null if the launcher has already destroyed itself, as after Quit,
        // so Destroy is skipped then.
        if (launcher)
            launcher->Destroy();
        wxGetApp().launcher = nullptr;
        LauncherTest::TearDown();
        appDir.reset();
    }

    std::string Bin() const { return *appDir / "bin"; }

    // The script writes each argument on its own line into "<record>.part", then renames it, so
    // the record appears only when complete and Recorded's wait never reads half a file. With no
    // arguments the record is empty, which the "program" case expects.
    static void MakeProgram(const std::string& path, const std::string& record)
    {
        zyntest::WriteFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + ".part'\nmv '" +
                                     record + ".part' '" + record + "'\n");
        std::filesystem::permissions(path, std::filesystem::perms(0755));
    }

    // The arguments the program recorded (waited for), then forgotten.
    std::string Recorded(const std::string& program)
    {
        // Pumps events for up to five seconds until the record exists; removing it afterwards
        // keeps the next case from reading a stale one.
        const std::string record = Bin() + "/" + program + ".txt";
        PumpUntil([&] { return std::filesystem::exists(record); }, 5000);
        const std::string text = ReadFile(record);
        std::filesystem::remove(record);
        return text;
    }

    void ShowLauncher()
    {
        // Toggle from hidden shows the launcher; Settle lets its animation finish before the
        // check.
        launcher->Toggle();
        Settle();
        ASSERT_TRUE(launcher->IsShownLauncher());
    }

    std::unique_ptr<zyntest::ScopedAppDir> appDir;
    // Becomes null once the window is destroyed, which the quit test checks.
    wxWeakRef<LaunchWindow> launcher;
    std::string oldPath;
};

TEST_F(ActionDispatch, ActionsStartWhatTheyNameAndTheLauncherFadesOutAfterThem)
{
    // Spaces and both kinds of quote in the path check that paths are passed whole, not split or
    // requoted.
    const std::string folder = *appDir / "a 'b' \"c\"";
    const std::string document = folder + "/my file.txt";
    const std::string program = Bin() + "/my program";
    std::filesystem::create_directory(folder);
    zyntest::WriteFile(document, "text");
    MakeProgram(program, Bin() + "/program.txt");
    // A document whose name starts with a dash, relative to the working directory.
    const std::filesystem::path cwd = std::filesystem::current_path();
    // The "-notes.txt" case names a file relative to the working directory, so it is switched to
    // the application directory; BackTo restores it on every exit from this scope, including a
    // failed ASSERT.
    std::filesystem::current_path(appDir->Path());
    struct BackTo {
        std::filesystem::path dir;
        ~BackTo() { std::filesystem::current_path(dir); }
    } backTo{cwd};
    zyntest::WriteFile("-notes.txt", "text");
    // What each text starts or refuses is the rules' (ActionTarget's unit table);
    // here one row for each road an action takes in a real start: the program
    // run, what the desktop's opener is given, the arguments a command passes,
    // what the application logs when it refuses, and whether the launcher fades.
    struct Case {
        const char* name;
        int type;
        std::string command;
        bool hides;
        std::string recorder; // the program whose arguments are checked, or ""
        std::string arguments;
        std::string error; // the application's log record of a refusal
    };
    // ExecuteAction is expected to return true only when the action hides the launcher and logs no
    // error. For example, "no such file" hides it but logs, so it returns false; "unknown" (type
    // 7) neither hides nor logs and returns false.
    const std::vector<Case> cases = {
        {"none", ACTION_NONE, "", false, "", "", ""},
        {"sub-menu", ACTION_SUBMENU, "", false, "", "", ""},
        {"unknown", 7, "recorder x", false, "", "", ""},
        {"program", ACTION_PROGRAM, program, true, "program", "", ""},
        {"program on the search path", ACTION_PROGRAM, "recorder", true, "recorder", "", ""},
        {"document", ACTION_PROGRAM, document, true, "xdg-open", document + "\n", ""},
        // Never an option of the opener.
        {"document named like an option", ACTION_PROGRAM, "-notes.txt", true, "xdg-open", "./-notes.txt\n", ""},
        {"no such file", ACTION_PROGRAM, folder + "/gone.txt", true, "", "", "Cannot open \"" + folder + "/gone.txt\": no such file."},
        {"no such program", ACTION_PROGRAM, "no-such-program-here", true, "", "",
         "Cannot start \"no-such-program-here\": no such program."},
        {"folder", ACTION_FOLDER, folder, true, "xdg-open", folder + "\n", ""},
        {"address", ACTION_URL, "https://example.org/a b?c=\"d\"", true, "xdg-open", "https://example.org/a b?c=\"d\"\n", ""},
        {"neither path nor address", ACTION_URL, "--help", true, "", "",
         "Cannot open \"--help\": it is neither a path nor an address."},
        {"command", ACTION_COMMAND, "recorder \"two words\" 'single quoted' plain\\ escaped \"\"", true, "recorder",
         "two words\nsingle quoted\nplain escaped\n\n", ""},
        {"empty command", ACTION_COMMAND, "", true, "", "", "Nothing to start."},
        {"widget", ACTION_PLUGIN, "HP Bar", true, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a shown launcher.
        ShowLauncher();
        LogCapture capture; // a failed start is logged
        EXPECT_EQ(wxGetApp().ExecuteAction(c.type, c.command), c.hides && c.error.empty());
        // IsShownLauncher turns false at once when the fade starts; IsShown below turns false only
        // after Settle ends it.
        EXPECT_EQ(launcher->IsShownLauncher(), !c.hides);
        if (!c.recorder.empty()) {
            EXPECT_EQ(Recorded(c.recorder), c.arguments);
        }
        EXPECT_EQ(capture.Texts(wxLOG_Error), c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
        // The application logs what the rules refused, in its own name.
        for (const zyntest::LogLine& line : capture.lines) {
            if (line.level == wxLOG_Error) {
                EXPECT_EQ(line.source, "src/ZynUtils") << line.text;
            }
        }
        Settle();
        EXPECT_EQ(launcher->IsShown(), !c.hides);
        // Cases that leave the launcher up hide it, so the next ShowLauncher's Toggle shows it
        // again.
        if (!c.hides) {
            launcher->Toggle();
            Settle();
        }
    }
}

// The opener answers only by its exit: the launcher does not wait for it, and a
// failure is reported once it has ended, like a program that cannot start, with
// what the opener said in the log instead of on the terminal.
TEST_F(ActionDispatch, AFailedOpenIsReportedWhenTheOpenerEndsAndWhatItSaysGoesToTheLog)
{
    const std::string release = *appDir / "release";
    // This opener blocks until the release file exists, so the test can check that nothing is
    // reported while it is still running.
    zyntest::WriteFile(Bin() + "/xdg-open", "#!/bin/sh\nwhile [ ! -e '" + release +
                                                "' ]; do sleep 0.05; done\n"
                                                "echo \"xdg-open: no method available for opening '$1'\" >&2\n"
                                                "echo 'on standard output'\nexit 4\n");
    // The terminal is a file for the test's time.
    const std::string terminal = *appDir / "terminal.txt";
    // Flushing first keeps output buffered earlier out of the file that stands in for the
    // terminal.
    fflush(stdout);
    fflush(stderr);
    // The real descriptors are kept to be restored once the opener has ended.
    const int savedOut = dup(STDOUT_FILENO), savedErr = dup(STDERR_FILENO);
    const int file = open(terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    dup2(file, STDOUT_FILENO);
    dup2(file, STDERR_FILENO);
    close(file);

    ShowLauncher();
    LogCapture capture;
    const std::string address = "https://example.org/unopenable";
    // True because the opener started; its failure only comes later, with its exit.
    EXPECT_TRUE(wxGetApp().ExecuteAction(ACTION_URL, address)) << "the opener started";
    EXPECT_FALSE(launcher->IsShownLauncher());
    EXPECT_TRUE(capture.Texts(wxLOG_Error).empty()) << "reported before the opener ended: " << capture.Text();
    zyntest::WriteFile(release, "");
    // Waits up to ten seconds for the report after releasing the opener.
    const bool reported = PumpUntil([&] { return !capture.Texts(wxLOG_Error).empty(); }, 10000);

    // Restored before asserting, so failure messages reach the real terminal.
    dup2(savedOut, STDOUT_FILENO);
    dup2(savedErr, STDERR_FILENO);
    close(savedOut);
    close(savedErr);
    ASSERT_TRUE(reported) << capture.Text();
    EXPECT_EQ(capture.Texts(wxLOG_Error),
              std::vector<std::string>{"Cannot open \"" + address + "\": xdg-open ended with status 4."});
    EXPECT_TRUE(capture.Contains("xdg-open: no method available for opening '" + address + "'")) << capture.Text();
    EXPECT_TRUE(capture.Contains("on standard output")) << capture.Text();
    // What the opener wrote to standard error went to the log, not to the terminal file.
    EXPECT_EQ(ReadFile(terminal).find("no method available"), std::string::npos) << ReadFile(terminal);
}

TEST_F(ActionDispatch, TheAboutBoxTellsWhatTheProgramIsAndTheLauncherStays)
{
    ShowLauncher();
    std::string texts;
    // The action runs under wxTEST_DIALOG; ExpectAbout answers the about box and gathers its
    // texts.
    wxTEST_DIALOG(EXPECT_TRUE(wxGetApp().ExecuteAction(ACTION_ABOUT, "")), ExpectAbout(texts));
    EXPECT_TRUE(launcher->IsShownLauncher());
    for (const std::string& shown :
         {std::string("Zyn Utils"), std::string("Alpha1"), std::string("A Veyrune Look'n'Feel launcher with powerful utilities."),
          std::string("2008-2013"), std::string(AppWebHost), std::string("Program by Orvain (Tavrel)"),
          std::string("wxWidgets by various developers and contributors"), std::string("FreeType by"),
          std::string("English by Orvain (Tavrel)"), std::string("Simplified Chinese by Orvain (Tavrel)"),
          std::string("Traditional Chinese by Orvain (Tavrel)")})
        EXPECT_NE(texts.find(shown), std::string::npos) << shown << " is not in " << texts;
}

TEST_F(ActionDispatch, QuitAsksAndOnYesClosesTheLauncherWhichWritesTheFile)
{
    ShowLauncher();
    LogCapture capture;
    // Answering No must leave everything as it was: the launcher shown and no shutdown logged.
    wxTEST_DIALOG(EXPECT_TRUE(wxGetApp().ExecuteAction(ACTION_QUIT, "")), ExpectAlert(wxNO));
    EXPECT_TRUE(launcher->IsShownLauncher()) << "answered no, nothing happens";
    EXPECT_FALSE(capture.Contains("Shutting down..."));
    // Removed so that finding it again proves that quitting writes the launcher file.
    std::filesystem::remove(*appDir / "launcher.xml");

    wxTEST_DIALOG(wxGetApp().Quit(), ExpectAlert(wxYES));
    const auto shutting = std::find_if(capture.lines.begin(), capture.lines.end(),
                                       [](const zyntest::LogLine& line) { return line.text == "Shutting down..."; });
    ASSERT_NE(shutting, capture.lines.end()) << capture.Text();
    EXPECT_EQ(shutting->level, wxLOG_Info);
    EXPECT_EQ(shutting->source, "src/ZynUtils");
    EXPECT_EQ(shutting->function, "Quit");
    EXPECT_NE(ReadFile(*appDir / "launcher.xml").find("<name>A</name>"), std::string::npos);
    // Still alive while it fades; Settle lets the fade end and the window destroy itself.
    EXPECT_TRUE(launcher && launcher->IsClosing()) << "it fades out first";
    Settle();
    EXPECT_FALSE(launcher);
    EXPECT_EQ(wxGetApp().launcher, nullptr);
    // With no launcher left, neither showing nor toggling can succeed.
    EXPECT_FALSE(wxGetApp().ShowLauncher(true));
    EXPECT_FALSE(wxGetApp().ToggleLauncher());
}

TEST_F(ActionDispatch, ThePreferencesOpenOverTheLauncherWhichFadesOut)
{
    ShowLauncher();
    LogCapture capture; // the window's tool pictures are not in this directory
    EXPECT_TRUE(wxGetApp().ExecuteAction(ACTION_PREFERENCE, ""));
    PreferenceFrame* preferences = nullptr;
    // The preferences frame is found among the top-level windows; its parent must be the launcher.
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* p = dynamic_cast<PreferenceFrame*>(w))
            preferences = p;
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(preferences->GetParent(), launcher.get());
    // The flag is set while the frame is open and cleared when it closes; meanwhile the launcher
    // cannot be shown.
    EXPECT_TRUE(ModalOpenFlag);
    EXPECT_FALSE(launcher->IsShownLauncher());
    // While it is open nothing opens the launcher.
    EXPECT_FALSE(wxGetApp().ShowLauncher(true));
    EXPECT_FALSE(wxGetApp().ToggleLauncher());
    preferences->Close();
    Settle();
    EXPECT_FALSE(ModalOpenFlag);
    EXPECT_FALSE(launcher->IsShown());
}

// Everything the settings reach, as it stands after applying them.
std::string AppliedState(const zyntest::ScopedAppDir& dir)
{
    // Flushed so that Core.xml on disk holds what was applied.
    GetConfig(cfg::Core)->Flush();
    // The paired %d%d fields run together: CheckUpdate with ShowSplash, PressInterval with
    // LockingMode, Sound with Hotkey.
    const wxString flags = wxString::Format("%d%d %d %d%d %d %d %d,%d %d%d", CheckUpdateFlag, ShowSplashFlag, AnimationDuration,
                                            PressInterval, LockingModeFlag, Launch::BackdropAlpha, Launch::LaunchMode,
                                            Launch::LaunchPoint.x, Launch::LaunchPoint.y, SoundEnabledFlag, HotkeyEnabledFlag);
    return flags.utf8_string() + "\n" + ReadFile(dir / "Configs/Core.xml") + ReadFile(StartupShortcutPath().utf8_string());
}

TEST_F(ActionDispatch, ApplyingTheSettingsTwiceLeavesWhatApplyingThemOnceLeaves)
{
    ConfigImpl* core = GetConfig(cfg::Core);
    core->WriteBool(cfg::General, cfg::CheckUpdate, false);
    core->WriteBool(cfg::General, cfg::StartWithSystem, true);
    core->WriteBool(cfg::General, cfg::LockingMode, true);
    core->WriteLong(cfg::General, cfg::PressTimeout, 1);
    core->WriteLong(cfg::Appearance, cfg::AnimateSpeed, -1);
    core->WriteLong(cfg::Appearance, cfg::LaunchType, 2);
    core->WriteLong(cfg::Appearance, cfg::BackgroundDensity, 200);
    core->WriteBool(cfg::Sound, cfg::Enable, false);
    wxGetApp().ApplySettings();
    const std::string once = AppliedState(*appDir);
    // Read by the format: "01" is update check off and splash on, 125 the duration, "10001" a
    // press interval of 1000 then locking on, 200 the backdrop, 2 the mode, 810,250 the point,
    // "01" sound off and hot keys on.
    EXPECT_EQ(once.substr(0, once.find('\n')), "01 125 10001 200 2 810,250 01");
    EXPECT_NE(once.find("Exec="), std::string::npos) << "the start-up entry is written";
    wxGetApp().ApplySettings();
    EXPECT_EQ(AppliedState(*appDir), once);
    // Clearing the store and applying again puts the defaults back for the tests that follow.
    core->Clear();
    wxGetApp().ApplySettings();
}

} // namespace
