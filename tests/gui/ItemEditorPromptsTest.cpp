// The item editor's prompts and choosers, answered through the toolkit's modal
// dialog hooks: what each one is shown, and what its answer does to the editor.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filepicker.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/tokenzr.h>

#include "ActionOptionPanel.h"
#include "DisplayWindows.h"
#include "IconPickerDialog.h"
#include "IconSettingDialog.h"
#include "ModalDriver.h"
#include "TestSupport.h"

namespace {

// A text prompt: records what it showed and whether it was multi-line, then
// answers with id (and the text, on wxID_OK).
class ExpectTextEntry : public wxExpectModalBase<wxTextEntryDialog, ExpectTextEntry> {
public:
    // Filled in by OnInvoked and read by the test after wxTEST_DIALOG returns. One Seen is reused
    // across calls: text is overwritten each time, but multiLine keeps its old value if no text
    // box is found.
    struct Seen {
        wxString text;
        bool multiLine = false;
    };
    // The answer defaults to empty, so an OK with no answer clears the prompt and hands the editor
    // an empty string.
    ExpectTextEntry(Seen* seen, int id, const wxString& answer = wxString()) : seen(seen), id(id), answer(answer) {}

protected:
    // The value is read before the answer is written, so seen->text holds what the editor opened
    // the prompt with. The returned id becomes ShowModal's result, and the editor then reads the
    // dialog's value.
    int OnInvoked(wxTextEntryDialog* dialog) const override
    {
        seen->text = dialog->GetValue();
        // If the dialog has more than one wxTextCtrl child, the last one decides multiLine.
        for (wxWindow* child : dialog->GetChildren())
            if (wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(child))
                seen->multiLine = text->IsMultiLine();
        // On cancel the dialog keeps the text it was opened with; the editor's command stays as it
        // was, as the cancel checks below expect.
        if (id == wxID_OK)
            dialog->SetValue(answer);
        return id;
    }

private:
    Seen* seen;
    int id;
    wxString answer;
};

class ExpectDirectory : public wxExpectModalBase<wxDirDialog, ExpectDirectory> {
public:
    ExpectDirectory(const wxString& path, int id) : path(path), id(id) {}

protected:
    // The path is set even on cancel. Only the id tells the editor whether to take it.
    int OnInvoked(wxDirDialog* dialog) const override
    {
        // The GTK folder chooser reports a folder only through its accept path.
        dialog->SetPath(path);
        if (id == wxID_OK) {
            // Accept is retried while events are pumped, until the dialog reports the folder or
            // PumpUntil's 3000 limit runs out.
            zyntest::PumpUntil([&] {
                dialog->GTKOnAccept();
                return dialog->GetPath() == path;
            }, 3000);
        }
        return id;
    }

private:
    wxString path;
    int id;
};

class ExpectFile : public wxExpectModalBase<wxFileDialog, ExpectFile> {
public:
    ExpectFile(const wxString& path, int id) : path(path), id(id) {}

protected:
    // The path is set, then events are pumped until GetPath returns it, whatever the id is.
    int OnInvoked(wxFileDialog* dialog) const override
    {
        dialog->SetPath(path);
        zyntest::PumpUntil([&] { return dialog->GetPath() == path; });
        return id;
    }

private:
    wxString path;
    int id;
};

// Counts every modal dialog and cancels it.
class CountingHook : public wxModalDialogHook {
public:
    // Registration follows the object's scope, so only dialogs opened while the hook lives are
    // counted.
    CountingHook() { Register(); }
    ~CountingHook() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog*) override
    {
        ++shown;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Sends the click event straight to the button's handler, not through the X server. The handler
// runs inside this call, so wxTEST_DIALOG sees the dialog it opens.
void Press(wxButton* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// A list item's editor preset with an action, as the launcher presets it.
struct ListEditor {
    IconSettingDialog dialog{nullptr, IconSettingDialog::ITEM_KIND_LIST};
    // The action type is set before the command, then the option panels are enabled, so Browse
    // acts on a fully preset editor.
    ListEditor(int type, const wxString& command)
    {
        dialog.SetActionType(type);
        dialog.SetActionCommand(command);
        dialog.EnableOptionPanels(true);
    }
    // The detail button opens the chooser for the current type: as these tests use it, 1 opens a
    // file chooser, 2 a folder chooser, and 3 and 4 text prompts.
    void Browse() { Press(dialog.PanelAction->ButtonDetail); }
    wxString Command() { return dialog.GetActionCommand(); }
};

TEST(ItemEditorPrompts, CommandPromptShowsTheCurrentCommandOkReplacesItCancelKeepsIt)
{
    // Type 4 gets the multi-line prompt, seeded with the current command.
    ListEditor editor(4, "ls -l");
    ExpectTextEntry::Seen seen;
    wxTEST_DIALOG(editor.Browse(), ExpectTextEntry(&seen, wxID_OK, "ls -la\n/tmp"));
    EXPECT_EQ(seen.text, "ls -l");
    EXPECT_TRUE(seen.multiLine);
    EXPECT_EQ(editor.Command(), "ls -la\n/tmp");

    wxTEST_DIALOG(editor.Browse(), ExpectTextEntry(&seen, wxID_CANCEL));
    // The second prompt shows the text accepted by the first, which proves OK stored it. Cancel
    // then leaves it in place.
    EXPECT_EQ(seen.text, "ls -la\n/tmp");
    EXPECT_EQ(editor.Command(), "ls -la\n/tmp");

    // Confirming an empty prompt empties the command.
    wxTEST_DIALOG(editor.Browse(), ExpectTextEntry(&seen, wxID_OK, ""));
    EXPECT_EQ(editor.Command(), "");
}

TEST(ItemEditorPrompts, UrlPromptStartsWithHttpAndKeepsItsOwnText)
{
    ListEditor editor(3, "mailto:someone@example.org");
    ExpectTextEntry::Seen seen;
    wxTEST_DIALOG(editor.Browse(), ExpectTextEntry(&seen, wxID_CANCEL));
    EXPECT_EQ(seen.text, "http://");
    EXPECT_FALSE(seen.multiLine);
    EXPECT_EQ(editor.Command(), "mailto:someone@example.org");

    wxTEST_DIALOG(editor.Browse(), ExpectTextEntry(&seen, wxID_OK, "http://example.org/"));
    EXPECT_EQ(editor.Command(), "http://example.org/");
    wxTEST_DIALOG(editor.Browse(), ExpectTextEntry(&seen, wxID_CANCEL));
    EXPECT_EQ(seen.text, "http://example.org/");
}

TEST(ItemEditorPrompts, ProgramAndFolderChoosersFillTheCommandOnlyOnOk)
{
    ListEditor program(1, "old");
    // Cancel gives the chooser a path, but the command stays "old". Only OK copies the path in.
    wxTEST_DIALOG(program.Browse(), ExpectFile("/usr/bin/env", wxID_CANCEL));
    EXPECT_EQ(program.Command(), "old");
    wxTEST_DIALOG(program.Browse(), ExpectFile("/usr/bin/env", wxID_OK));
    EXPECT_EQ(program.Command(), "/usr/bin/env");

    ListEditor folder(2, "old");
    wxTEST_DIALOG(folder.Browse(), ExpectDirectory("/usr/share", wxID_CANCEL));
    EXPECT_EQ(folder.Command(), "old");
    wxTEST_DIALOG(folder.Browse(), ExpectDirectory("/usr/share", wxID_OK));
    EXPECT_EQ(folder.Command(), "/usr/share");
}

TEST(ItemEditorPrompts, ProgramChooserOffersEveryFileFirst)
{
    ListEditor editor(1, "");
    const wxString wildcard = editor.dialog.PanelAction->FileDialogProgram->GetWildcard();
    // The wildcard alternates description and pattern separated by '|'. The first description is
    // skipped, and the first pattern must be "*".
    wxStringTokenizer parts(wildcard, "|");
    parts.GetNextToken();
    EXPECT_EQ(parts.GetNextToken(), "*");
    EXPECT_NE(wildcard.Find("*.desktop"), wxNOT_FOUND);
    EXPECT_NE(wildcard.Find("*.sh"), wxNOT_FOUND);
}

TEST(ItemEditorPrompts, PluginActionOpensNothing)
{
    // Type 2000 selects the plugin button, which is disabled. Browse must open no dialog and leave
    // both the command and the type unchanged.
    ListEditor editor(2000, "HPBar");
    EXPECT_TRUE(editor.dialog.PanelAction->RadioButtonPlugin->GetValue());
    EXPECT_FALSE(editor.dialog.PanelAction->RadioButtonPlugin->IsEnabled());
    CountingHook hook;
    editor.Browse();
    EXPECT_EQ(hook.shown, 0);
    EXPECT_EQ(editor.Command(), "HPBar");
    EXPECT_EQ(editor.dialog.GetActionType(), 2000);
}

// The prompts belong to the editor: none of its windows outlives it, whether it
// stands alone or over a shown window of the program, as over the launcher.
TEST(ItemEditorPrompts, EveryPromptGoesWithTheEditor)
{
    wxFrame owner(nullptr, wxID_ANY, "owner");
    owner.Show();
    // The owner is shown and mapped before any editor is parented to it, so the second pass runs
    // over a visible window.
    zyntest::PumpUntil([&] { return owner.IsShownOnScreen(); });
    for (wxWindow* parent : {static_cast<wxWindow*>(nullptr), static_cast<wxWindow*>(&owner)}) {
        // The count is taken per parent. Each round builds and destroys its own editor and opens
        // all four kinds of prompt.
        const size_t before = wxTopLevelWindows.size();
        for (int round = 0; round < 2; ++round) {
            IconSettingDialog dialog(parent, IconSettingDialog::ITEM_KIND_LIST);
            ExpectTextEntry::Seen seen;
            auto browse = [&](int type) {
                dialog.SetActionType(type);
                dialog.EnableOptionPanels(true);
                Press(dialog.PanelAction->ButtonDetail);
            };
            wxTEST_DIALOG(browse(1), ExpectFile("/usr/bin/env", wxID_CANCEL));
            wxTEST_DIALOG(browse(2), ExpectDirectory("/usr/share", wxID_CANCEL));
            wxTEST_DIALOG(browse(3), ExpectTextEntry(&seen, wxID_CANCEL));
            wxTEST_DIALOG(browse(4), ExpectTextEntry(&seen, wxID_CANCEL));
        }
        // Events are pumped first so that windows whose deletion waits for the event loop are
        // counted as gone.
        zyntest::PumpUntil([&] { return wxTopLevelWindows.size() == before; });
        EXPECT_EQ(wxTopLevelWindows.size(), before) << (parent ? "over a shown window" : "alone");
    }
}

// Shows the chooser modally and closes it with the keys while it is shown,
// pressing them again every half second until it is gone.
void CloseByKeys(wxDialog* chooser, KeySym modifier, KeySym key)
{
    zyntest::XClient input;
    wxTimer timer;
    // last starts one second in the past, so the first chord is sent as soon as the chooser is on
    // screen. After that, chords are sent at most every 500 ms.
    auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (chooser->IsShownOnScreen() && std::chrono::steady_clock::now() - last > std::chrono::milliseconds(500)) {
            // A modifier of 0 means the key is sent alone.
            if (modifier)
                input.Chord({modifier}, key);
            else
                input.Chord({}, key);
            last = std::chrono::steady_clock::now();
        }
    });
    // The 20 ms timer fires inside ShowModal's own event loop. That loop is what lets the keys
    // reach the chooser while it blocks.
    timer.Start(20);
    chooser->ShowModal();
}

// The folder chooser and the program's file chooser, opened from an editor of
// their own each time as the launcher opens them, and closed by Escape or by
// Cancel: the program holds as many windows on the server after 20 openings
// as after one.
TEST(ItemEditorPrompts, ChoosersLeaveNoWindowsBehind)
{
    zyntest::DisplayWindows server;
    // A negative count means the window census is not available, so the test stops there.
    ASSERT_GE(server.WindowCount(getpid()), 0) << "the server has no X-Resource extension";
    const struct {
        const char* name;
        int type;
    } choosers[] = {{"folder chooser", 2}, {"file chooser", 1}};
    for (const auto& chooser : choosers) {
        SCOPED_TRACE(chooser.name);
        const auto open = [&](int round) {
            ListEditor editor(chooser.type, "old");
            ActionOptionPanel* page = editor.dialog.PanelAction;
            // Each editor owns its chooser as a member of its action page, so every opening uses a
            // new chooser.
            wxDialog* dialog = chooser.type == 2 ? static_cast<wxDialog*>(page->DirDialogFolder)
                                                 : static_cast<wxDialog*>(page->FileDialogProgram);
            // Odd rounds close with Alt+C and even rounds with Escape, so both ways are used over
            // the 20 openings.
            if (round % 2)
                CloseByKeys(dialog, XK_Alt_L, XK_c); // the toolkit's "_Cancel"
            else
                CloseByKeys(dialog, 0, XK_Escape);
        };
        open(0);
        zyntest::SyncToolkit();
        // The baseline is taken after one opening, so windows the toolkit creates the first time
        // are not counted as left behind.
        const int afterOne = server.WindowCount(getpid());
        for (int round = 1; round < 20; ++round)
            open(round);
        zyntest::SyncToolkit();
        int afterTwenty = 0;
        // Waits until the count falls back to the baseline. The check afterwards fails if it stays
        // above it.
        zyntest::PumpUntil([&] { return (afterTwenty = server.WindowCount(getpid())) <= afterOne; });
        EXPECT_EQ(afterTwenty, afterOne);
    }
}

TEST(IconPicker, GivesBackThePathsItWasGiven)
{
    IconPickerDialog picker(nullptr);
    EXPECT_EQ(picker.GetName(), "wxID_ANY");
    // The three slots are filled in the order normal, hover, press.
    const wxVector<wxString> paths = zyntest::IconPaths("/i/n.png", "/i/h.png", "/i/p.png");
    picker.SetPaths(paths);
    EXPECT_TRUE(picker.GetPaths() == paths);

    // A short list clears the pickers it does not reach.
    wxVector<wxString> one;
    one.push_back("/i/only.png");
    picker.SetPaths(one);
    // A one-element list fills the normal slot and clears hover and press.
    EXPECT_TRUE(picker.GetPaths() == zyntest::IconPaths("/i/only.png", "", ""));
}

TEST(IconPicker, ReturnsWhatTheUserTypedOrClearedOnOk)
{
    zyntest::TempDir icons;
    const std::string normal = icons / "n.png", hover = icons / "h.png", press = icons / "p.png";
    // The three files exist so that the pickers start on real paths.
    for (const std::string& path : {normal, hover, press})
        zyntest::WriteFile(path, "not checked");
    IconPickerDialog picker(nullptr);
    picker.SetPaths(zyntest::IconPaths(normal, hover, press));
    wxTextCtrl* const pressText = picker.FilePickerCtrlPress->GetTextCtrl();
    wxTextCtrl* const hoverText = picker.FilePickerCtrlHover->GetTextCtrl();
    // While the picker is modal, these steps clear the press box, type a path that does not exist
    // into the hover box and click OK.
    const int rc = zyntest::ShowModalDriving(picker, {
        zyntest::Focus(pressText),
        zyntest::Type(pressText, ""),
        zyntest::Focus(hoverText),
        zyntest::Type(hoverText, "/nowhere/typed.png"),
        zyntest::Click(picker.FindWindow(wxID_OK)),
    });
    EXPECT_EQ(rc, wxID_OK);
    // The normal path is untouched, the typed hover path is kept even though no file is there, and
    // press is empty. On failure the hover and press slots are printed.
    EXPECT_TRUE(picker.GetPaths() == zyntest::IconPaths(normal, "/nowhere/typed.png", "")) << picker.GetPaths()[1] << "|"
                                                                               << picker.GetPaths()[2];
}

TEST(IconPicker, PngWildcardMatchesBothSpellingsAsGtkAppliesIt)
{
    // GTK tests each pattern of a filter case-sensitively.
    for (const char* name : {"icon.png", "ICON.PNG"}) {
        bool matched = false;
        // Each ';'-separated pattern is tried on its own. A name passes if any pattern matches it,
        // so both spellings have to be listed. The false argument keeps a leading dot from being
        // treated as special.
        wxStringTokenizer patterns(PngWildcard, ";");
        while (patterns.HasMoreTokens())
            matched |= wxMatchWild(patterns.GetNextToken(), name, false);
        EXPECT_TRUE(matched) << name;
    }
}

} // namespace
