// The real item editor opened by a launcher row over a full-screen themed
// window (as the launcher is): it stands above it, takes the pointer and the
// keyboard, and what the user enters reaches the row.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/toolbar.h>

#include "ActionOptionPanel.h"
#include "IconSettingDialog.h"
#include "LauncherFixture.h"
#include "ListItem.h"
#include "ModalDriver.h"
#include "Picture.h"
#include "ScreenProbe.h"
#include "TestSupport.h"
#include "ZynObject.h"

namespace {

using zyntest::LauncherTest;

IconSettingDialog* Editor()
{
    return zyntest::ActiveDialog<IconSettingDialog>();
}

// A control of the open editor's action page.
template <class T>
zyntest::Target ActionControl(T* ActionOptionPanel::*member)
{
    return [member]() -> wxWindow* { return Editor() ? Editor()->PanelAction->*member : nullptr; };
}

// The text box of the open command prompt.
wxTextCtrl* PromptText()
{
    wxTextEntryDialog* prompt = zyntest::ActiveDialog<wxTextEntryDialog>();
    if (!prompt)
        return nullptr;
    for (wxWindow* child : prompt->GetChildren())
        if (wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(child))
            return text;
    return nullptr;
}

// The steps that give the open editor's row the command through the command
// prompt (action box, "Command", the prompt, OK), then accept the editor.
std::vector<zyntest::ModalStep> CommandThroughPrompt(const wxString& command)
{
    return {
        zyntest::Click(ActionControl(&ActionOptionPanel::CheckBoxAction),
                       [] { return Editor() && Editor()->PanelAction->CheckBoxAction->GetValue(); }),
        zyntest::Click(ActionControl(&ActionOptionPanel::RadioButtonCommand), [] { return Editor() && Editor()->GetActionType() == 4; }),
        zyntest::Click(ActionControl(&ActionOptionPanel::ButtonDetail), [] { return PromptText() != nullptr; }),
        zyntest::Focus(zyntest::Target(PromptText)),
        zyntest::Type(std::function<wxTextCtrl*()>(PromptText), command),
        zyntest::Click(
            []() -> wxWindow* {
                wxTextEntryDialog* prompt = zyntest::ActiveDialog<wxTextEntryDialog>();
                return prompt ? prompt->FindWindow(wxID_OK) : nullptr;
            },
            [command] { return Editor() && Editor()->GetActionCommand() == command; }),
        zyntest::Click(zyntest::Target([]() -> wxWindow* { return Editor() ? Editor()->ToolBarBottom : nullptr; }), {}, 20),
    };
}

TEST_F(LauncherTest, RealEditorStandsAboveTheLauncherAndTakesTheUsersInput)
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    StaticObject* launcher =
        Keep(new StaticObject(nullptr, "Launcher", screen.GetPosition(), Picture(screen.width, screen.height, 0xC0102030)));
    launcher->Show();
    ListItem* row = Keep(new ListItem(launcher, "Terminal", wxPoint(300, 300), BitmapManager::System(ICON_HELP),
                                      BitmapManager::System(BITMAP_LIST)));
    row->ShowAt(wxPoint(300, 300), 255);
    row->Show();
    Sync();

    zyntest::ScreenProbe probe;
    bool above = false;
    std::vector<zyntest::ModalStep> steps = {
        {[](zyntest::XClient&) {}, [&] { return Editor() && (above = probe.IsAbove(Editor(), launcher)); }},
        zyntest::Focus([]() -> wxWindow* { return Editor() ? Editor()->TextCtrlName : nullptr; }),
        zyntest::Type([]() -> wxTextCtrl* { return Editor() ? Editor()->TextCtrlName : nullptr; }, "shell"),
    };
    for (const zyntest::ModalStep& step : CommandThroughPrompt("xterm"))
        steps.push_back(step);
    bool accepted = false;
    zyntest::Driving([&] { accepted = row->Edit(); }, steps);
    EXPECT_TRUE(above) << "the editor is not above the full-screen window";
    EXPECT_TRUE(accepted);
    EXPECT_EQ(row->name, "shell");
    EXPECT_EQ(row->actionType, 4);
    EXPECT_EQ(row->command, "xterm");
}

// A long command in the multi-line prompt wraps onto more lines than the box
// shows, and its scroll bar comes: the box has room for it, and the toolkit says
// nothing on standard error, where GLib's default log handler writes its
// criticals ("Gtk-CRITICAL ... GtkScrollbar").
TEST_F(LauncherTest, ALongCommandInThePromptLeavesTheToolkitQuiet)
{
    ListItem* row = Keep(new ListItem(nullptr, "Terminal", wxPoint(300, 300), BitmapManager::System(ICON_HELP),
                                      BitmapManager::System(BITMAP_LIST)));
    row->ShowAt(wxPoint(300, 300), 255);
    row->Show();
    Sync();
    wxString command = "sh";
    for (int i = 0; command.length() < 400; ++i)
        command += wxString::Format(" --option-%d value-%d", i, i);
    row->SetAction(ACTION_COMMAND, command);

    zyntest::TempDir dir;
    const std::string terminal = dir / "stderr.txt";
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int file = open(terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    dup2(file, STDERR_FILENO);
    close(file);
    bool accepted = false;
    // The prompt opens on the row's command; its end typed again, and OK.
    zyntest::Driving([&] { accepted = row->Edit(); },
                     {
                         zyntest::Click(ActionControl(&ActionOptionPanel::ButtonDetail), [] { return PromptText() != nullptr; }),
                         zyntest::Focus(zyntest::Target(PromptText)),
                         {[](zyntest::XClient& input) {
                              input.Chord({XK_Control_L}, XK_End);
                              input.Chord({}, XK_BackSpace);
                              input.Chord({}, XK_x);
                          },
                          [&] { return PromptText() && PromptText()->GetValue() == command.Left(command.length() - 1) + "x"; }},
                         zyntest::Click(
                             []() -> wxWindow* {
                                 wxTextEntryDialog* prompt = zyntest::ActiveDialog<wxTextEntryDialog>();
                                 return prompt ? prompt->FindWindow(wxID_OK) : nullptr;
                             },
                             [&] { return Editor() && Editor()->GetActionCommand() != command; }),
                         zyntest::Click(zyntest::Target([]() -> wxWindow* { return Editor() ? Editor()->ToolBarBottom : nullptr; }), {}, 20),
                     });
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(row->command, command.Left(command.length() - 1) + "x");
    const std::string said = zyntest::ReadFile(terminal);
    EXPECT_EQ(said.find("Gtk-CRITICAL"), std::string::npos) << said;
    EXPECT_EQ(said.find("Gtk-WARNING"), std::string::npos) << said;
}

} // namespace
