// The item editor dialog: its accessors, its presets, the pages it shows for
// each kind of item, its prompts and its icon chooser.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filepicker.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/statbmp.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "ActionOptionPanel.h"
#include "IconPickerDialog.h"
#include "IconSettingDialog.h"
#include "InfoOptionPanel.h"
#include "ModalDriver.h"
#include "SubMenuOptionPanel.h"
#include "TestSupport.h"

namespace {

// Clicks a check box as the user would: its value flips and its click event runs.
void ClickCheckBox(wxCheckBox* box)
{
    // The value is flipped before the event is sent, so any handler that reads GetValue sees the
    // new state just as after a real click; SetValue on its own raises no event.
    box->SetValue(!box->GetValue());
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetEventObject(box);
    // The event carries the new checked state as its integer, which is where IsChecked reads it.
    click.SetInt(box->GetValue());
    // ProcessEvent runs the handlers at once, so the dialog has reacted to the click before the
    // caller's next line.
    box->GetEventHandler()->ProcessEvent(click);
}

// Each case pairs a preset action type with the type read back. Types 1 to 4 and 2000 are kept,
// while 1000, 1001 and -1 read as 0, no action. That unchecks the action box and leaves the
// program choice selected.
TEST(IconSettingDialog, ActionTypesMapToTheirChoicesAndOnlyKnownCodesCheckTheBox)
{
    const struct {
        int preset;
        // The type expected back from GetActionType; 0 stands for no action.
        int read;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {1000, 0}, {1001, 0}, {2000, 2000}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        IconSettingDialog dialog(nullptr, IconSettingDialog::ITEM_KIND_LIST);
        // The command is set before the type so that the type alone decides whether the command is
        // reported.
        dialog.SetActionCommand("xterm -e top");
        dialog.SetActionType(c.preset);
        EXPECT_EQ(dialog.GetActionType(), c.read);
        EXPECT_EQ(dialog.PanelAction->CheckBoxAction->GetValue(), c.read != 0);
        // The command is kept in its field either way but reported only with an action.
        EXPECT_EQ(dialog.PanelAction->TextCtrlCommand->GetValue(), "xterm -e top");
        // The command field stays read-only while it shows the preset text.
        EXPECT_FALSE(dialog.PanelAction->TextCtrlCommand->IsEditable());
        // For example, preset 1000 reads 0, so the command comes back empty although the field
        // still holds "xterm -e top".
        EXPECT_EQ(dialog.GetActionCommand(), c.read ? "xterm -e top" : "");
        if (c.read == 0) {
            EXPECT_TRUE(dialog.PanelAction->RadioButtonProgram->GetValue());
        }
    }
}

// Only types 2 and 3 are kept; 0, 1 and 9 read as 0 and leave the box unchecked, and only 3
// selects the list choice.
TEST(IconSettingDialog, SubMenuTypesOfferOnlyCatalogAndListMenus)
{
    const struct {
        int preset;
        int read;
    } cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 3}, {9, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        IconSettingDialog dialog(nullptr, IconSettingDialog::ITEM_KIND_CATALOG);
        dialog.SetSubMenuType(c.preset);
        EXPECT_EQ(dialog.GetSubMenuType(), c.read);
        EXPECT_EQ(dialog.PanelSubMenu->CheckBoxSubMenu->GetValue(), c.read != 0);
        EXPECT_EQ(dialog.PanelSubMenu->RadioButtonList->GetValue(), c.read == 3);
    }
}

// Types 1 and 2 are kept; 3 and 1000 read as 0. The description is then reported as empty, while
// its field still holds the text.
TEST(IconSettingDialog, PanelTypesReportTheDescriptionOnlyWithAPanel)
{
    const struct {
        int preset;
        int read;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {1000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        IconSettingDialog dialog(nullptr, IconSettingDialog::ITEM_KIND_ICON);
        dialog.SetPanelDescription("Mail and news");
        dialog.SetPanelType(c.preset);
        EXPECT_EQ(dialog.GetPanelType(), c.read);
        EXPECT_EQ(dialog.GetPanelDescription(), c.read ? "Mail and news" : "");
        EXPECT_EQ(dialog.PanelInfo->TextCtrlDescription->GetValue(), "Mail and news");
    }
}

// The image box follows only whether the path is empty, apart from the panel type.
TEST(IconSettingDialog, PanelImageIsReportedWheneverItsBoxIsChecked)
{
    IconSettingDialog dialog(nullptr, IconSettingDialog::ITEM_KIND_ICON);
    // A fresh dialog starts with "Text" in the description field.
    EXPECT_EQ(dialog.PanelInfo->TextCtrlDescription->GetValue(), "Text");
    dialog.SetPanelImage("/tmp/back.png");
    EXPECT_TRUE(dialog.PanelInfo->CheckBoxImage->GetValue());
    // The information panel itself stays off: no type, no description, yet the image.
    EXPECT_EQ(dialog.GetPanelType(), 0);
    EXPECT_EQ(dialog.GetPanelDescription(), "");
    EXPECT_EQ(dialog.GetPanelImage(), "/tmp/back.png");

    // What the user types or clears in the picker's text box is what is read.
    wxTextCtrl* typed = dialog.PanelInfo->FilePickerCtrlImage->GetTextCtrl();
    // The empty string is read back as empty while the image box stays checked.
    for (const wxString& text : {wxString("/nowhere/typed.png"), wxString()}) {
        typed->SetValue(text);
        EXPECT_EQ(dialog.GetPanelImage(), text);
    }

    dialog.SetPanelImage("");
    EXPECT_FALSE(dialog.PanelInfo->CheckBoxImage->GetValue());
    EXPECT_EQ(dialog.GetPanelImage(), "");

    // A path left in the picker is not reported once its box is off.
    dialog.PanelInfo->FilePickerCtrlImage->SetPath("/tmp/other.png");
    EXPECT_EQ(dialog.GetPanelImage(), "");
}

TEST(IconSettingDialog, NameAndIconPathsComeBackAsSet)
{
    IconSettingDialog dialog(nullptr, IconSettingDialog::ITEM_KIND_ICON);
    // A fresh dialog holds no icon paths at all.
    EXPECT_TRUE(dialog.GetIconPaths().empty());
    dialog.SetItemName("Browser");
    EXPECT_EQ(dialog.GetItemName(), "Browser");

    const wxVector<wxString> paths = zyntest::IconPaths("a.png", "b.png", "c.png");
    dialog.SetIconPaths(paths);
    EXPECT_TRUE(dialog.GetIconPaths() == paths);
    // The dialog's own list passed back in stays as it is.
    const wxVector<wxString> same = dialog.GetIconPaths();
    dialog.SetIconPaths(same);
    EXPECT_TRUE(dialog.GetIconPaths() == paths);
}

// Given 0, 1 or 2 paths, GetIconPaths always returns three, with empty strings filling the gaps;
// for example, one path gives {"icon0.png", "", ""}.
TEST(IconSettingDialog, ShortIconListsArePaddedToThreePaths)
{
    IconSettingDialog dialog(nullptr, IconSettingDialog::ITEM_KIND_ICON);
    // given stops at 2, so lists of three or more paths are not covered here.
    for (size_t given = 0; given < 3; ++given) {
        SCOPED_TRACE(given);
        wxVector<wxString> paths;
        for (size_t i = 0; i < given; ++i)
            paths.push_back(wxString::Format("icon%zu.png", i));
        dialog.SetIconPaths(paths);
        const wxVector<wxString> got = dialog.GetIconPaths();
        ASSERT_EQ(got.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(got[i], i < given ? paths[i] : wxString());
    }
}

// Unchecking a page's box hides its values from the getters and disables its controls, but keeps
// what was chosen. Checking the box again brings back action type 4 with its command, sub-menu
// type 3 and panel type 1 with its description.
TEST(IconSettingDialog, UncheckedBoxesReportNothingAndCheckingAgainRestoresTheChoice)
{
    IconSettingDialog dialog(nullptr, IconSettingDialog::ITEM_KIND_LIST);
    dialog.SetActionType(4);
    dialog.SetActionCommand("make run");
    dialog.SetSubMenuType(3);
    dialog.SetPanelType(1);
    dialog.SetPanelDescription("About it");
    // The pages are enabled first, so the later IsEnabled checks reflect the boxes and not the
    // dialog's starting disabled state.
    dialog.EnableOptionPanels(true);

    ClickCheckBox(dialog.PanelAction->CheckBoxAction);
    ClickCheckBox(dialog.PanelSubMenu->CheckBoxSubMenu);
    ClickCheckBox(dialog.PanelInfo->CheckBoxInfoPanel);
    EXPECT_EQ(dialog.GetActionType(), 0);
    EXPECT_EQ(dialog.GetActionCommand(), "");
    EXPECT_EQ(dialog.GetSubMenuType(), 0);
    EXPECT_EQ(dialog.GetPanelType(), 0);
    EXPECT_EQ(dialog.GetPanelDescription(), "");
    // Unchecking the action box disables its kind choices as well as hiding its values.
    EXPECT_FALSE(dialog.PanelAction->RadioButtonCommand->IsEnabled());
    EXPECT_FALSE(dialog.PanelSubMenu->RadioButtonList->IsEnabled());
    EXPECT_FALSE(dialog.PanelInfo->TextCtrlDescription->IsEnabled());

    ClickCheckBox(dialog.PanelAction->CheckBoxAction);
    ClickCheckBox(dialog.PanelSubMenu->CheckBoxSubMenu);
    ClickCheckBox(dialog.PanelInfo->CheckBoxInfoPanel);
    EXPECT_EQ(dialog.GetActionType(), 4);
    EXPECT_EQ(dialog.GetActionCommand(), "make run");
    EXPECT_EQ(dialog.GetSubMenuType(), 3);
    EXPECT_EQ(dialog.GetPanelType(), 1);
    EXPECT_EQ(dialog.GetPanelDescription(), "About it");
}

// Handlers bound on the dialog count every check box, radio button, text and file picker event.
// Command events from child controls travel up to the dialog, so a count of zero means no setter
// raised one.
TEST(IconSettingDialog, PresetsRaiseNoEventsAndLeaveThePagesDisabledUntilEnabled)
{
    IconSettingDialog dialog(nullptr, IconSettingDialog::ITEM_KIND_ICON);
    int events = 0;
    auto count = [&events](wxCommandEvent& event) {
        ++events;
        // Skip lets the event go on to the dialog's own handlers after it has been counted.
        event.Skip();
    };
    dialog.Bind(wxEVT_CHECKBOX, count);
    dialog.Bind(wxEVT_RADIOBUTTON, count);
    dialog.Bind(wxEVT_TEXT, count);
    dialog.Bind(wxEVT_FILEPICKER_CHANGED, [&events](wxFileDirPickerEvent&) { ++events; });

    wxVector<wxString> paths(3, wxString("missing.png"));
    dialog.SetItemName("Games");
    dialog.SetIconPaths(paths);
    dialog.SetSubMenuType(3);
    dialog.SetPanelType(2);
    dialog.SetPanelDescription("Play");
    dialog.SetPanelImage("/tmp/back.png");
    dialog.SetActionType(2);
    dialog.SetActionCommand("/home");
    // Drain handles queued events, so an event that a setter posts instead of sending at once is
    // counted before the check.
    zyntest::Drain(); // an event posted by a preset is handled here
    EXPECT_EQ(events, 0);

    const SubMenuOptionPanel& sub = *dialog.PanelSubMenu;
    const InfoOptionPanel& info = *dialog.PanelInfo;
    const ActionOptionPanel& action = *dialog.PanelAction;
    // After the presets, the page controls are still disabled even though their boxes were
    // checked.
    EXPECT_FALSE(sub.RadioButtonList->IsEnabled());
    EXPECT_FALSE(info.RadioButtonDescription->IsEnabled());
    EXPECT_FALSE(info.FilePickerCtrlImage->IsEnabled());
    EXPECT_FALSE(action.RadioButtonFolder->IsEnabled());
    EXPECT_FALSE(action.ButtonDetail->IsEnabled());

    // Enabling turns on every kind choice, text field, picker and detail button of the pages whose
    // box is checked.
    dialog.EnableOptionPanels(true);
    EXPECT_TRUE(sub.RadioButtonCatalog->IsEnabled());
    EXPECT_TRUE(sub.RadioButtonList->IsEnabled());
    EXPECT_TRUE(info.RadioButtonDescription->IsEnabled());
    EXPECT_TRUE(info.TextCtrlDescription->IsEnabled());
    EXPECT_TRUE(info.CheckBoxImage->IsEnabled());
    EXPECT_TRUE(info.FilePickerCtrlImage->IsEnabled());
    const wxWindow* const kinds[] = {action.RadioButtonProgram, action.RadioButtonFolder, action.RadioButtonUrl,
                                     action.RadioButtonCommand, action.ButtonDetail};
    for (const wxWindow* control : kinds)
        EXPECT_TRUE(control->IsEnabled()) << control->GetName();
    // The plug-in choices are never offered.
    EXPECT_FALSE(info.RadioButtonPlugin->IsEnabled());
    EXPECT_FALSE(action.RadioButtonPlugin->IsEnabled());
}

// Sub-menu type 0 leaves that box unchecked, and the action page was never given a type, so both
// pages stay disabled. Only the info page, set to type 1, is enabled.
TEST(IconSettingDialog, EnableOptionPanelsTouchesOnlyPagesWhoseBoxIsChecked)
{
    IconSettingDialog dialog(nullptr, IconSettingDialog::ITEM_KIND_ICON);
    dialog.SetSubMenuType(0);
    dialog.SetPanelType(1);
    dialog.EnableOptionPanels(true);
    EXPECT_FALSE(dialog.PanelSubMenu->RadioButtonCatalog->IsEnabled());
    EXPECT_FALSE(dialog.PanelAction->RadioButtonProgram->IsEnabled());
    EXPECT_TRUE(dialog.PanelInfo->TextCtrlDescription->IsEnabled());
    // Without a background image the picker stays off until its box is checked.
    EXPECT_FALSE(dialog.PanelInfo->FilePickerCtrlImage->IsEnabled());
    ClickCheckBox(dialog.PanelInfo->CheckBoxImage);
    EXPECT_TRUE(dialog.PanelInfo->FilePickerCtrlImage->IsEnabled());
    // Switching the panel off takes the picker along; on again brings it back.
    ClickCheckBox(dialog.PanelInfo->CheckBoxInfoPanel);
    EXPECT_FALSE(dialog.PanelInfo->FilePickerCtrlImage->IsEnabled());
    EXPECT_TRUE(dialog.PanelInfo->CheckBoxImage->GetValue());
    ClickCheckBox(dialog.PanelInfo->CheckBoxInfoPanel);
    EXPECT_TRUE(dialog.PanelInfo->FilePickerCtrlImage->IsEnabled());

    // Passing false disables the info page's controls even though its box is checked.
    dialog.EnableOptionPanels(false);
    EXPECT_FALSE(dialog.PanelInfo->TextCtrlDescription->IsEnabled());
    EXPECT_FALSE(dialog.PanelInfo->FilePickerCtrlImage->IsEnabled());
}

// What a user reads on a window and on everything in it, in the order of the
// window tree: each text, with its tip after a " | " when it has one. Text fields
// show what they hold, not a text of the window, and are left out.
std::vector<std::string> TextsOn(const wxWindow* window)
{
    std::vector<std::string> texts;
    // Text fields are skipped, because their label would be the text they hold rather than a
    // caption.
    if (!dynamic_cast<const wxTextCtrl*>(window)) {
        const std::string label = window->GetLabel().utf8_string();
        const std::string tip = window->GetToolTipText().utf8_string();
        if (!label.empty() || !tip.empty())
            texts.push_back(tip.empty() ? label : label + " | " + tip);
    }
    // The walk goes depth first, each parent before its children and the children in list order.
    // It ignores whether a window is shown, so hidden windows are listed too.
    for (const wxWindow* child : window->GetChildren()) {
        const std::vector<std::string> more = TextsOn(child);
        texts.insert(texts.end(), more.begin(), more.end());
    }
    return texts;
}

TEST(IconSettingDialog, ShowsEveryTextAndTipOfItsPagesAndOfTheIconChooser)
{
    IconSettingDialog dialog(nullptr, IconSettingDialog::ITEM_KIND_ICON);
    // The first entry is the dialog's title, since a top-level window's label is its title. The
    // comparison is exact, so trailing spaces and the order of creation both matter.
    EXPECT_EQ(TextsOn(&dialog),
              (std::vector<std::string>{
                  "Zyn Utils - Icon Settings", "Icon Setting", "Preview", "Edit", "Name",
                  // the sub-menu page
                  "Sub-Menu", "Catalog Menu | A 'Catalog Menu' has one or more items which own sub-menus.",
                  "List Menu | A 'List Menu' has one or more items which perform actions.",
                  // the action page
                  "Action", "Program | Execute an existed program.", "Folder | Open a folder in the file manager.",
                  "URL | Open a web, file or e-mail address. ", "Command | Run a command or program with parameters.",
                  "Plugin", "...",
                  // the panel page; "Browse" is the toolkit's own button of a file field
                  "Info Panel", "Description", "Plugin", "BG Image", "Browse"}));
    // The title text is shown in a bold font.
    EXPECT_EQ(dialog.StaticTextTitle->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(dialog.ToolOk->GetShortHelp(), "OK");
    EXPECT_EQ(dialog.ToolCancel->GetShortHelp(), "Cancel");
    EXPECT_EQ(dialog.PanelInfo->TextCtrlDescription->GetValue(), "Text");
    // The file and folder dialogs already exist with the action page, so their prompts can be read
    // without opening them.
    EXPECT_EQ(dialog.PanelAction->FileDialogProgram->GetMessage(), "Select file");
    EXPECT_EQ(dialog.PanelAction->DirDialogFolder->GetMessage(), "Select directory");

    IconPickerDialog picker(nullptr);
    // The chooser's labels keep their '&' mnemonic markers, and each of its three rows has its own
    // Browse button.
    EXPECT_EQ(TextsOn(&picker),
              (std::vector<std::string>{"Icon Picker", "Normal", "Browse", "Hover", "Browse", "Press", "Browse",
                                        "* Leave 'Press' icon blank to use same icon as Hover state.", "&Cancel",
                                        "&OK"}));
}

// The kind decides which pages are shown: 0 shows the sub-menu and info pages, 1 only the sub-menu
// page, 2 only the action page, and 3 or -1 none of them.
TEST(IconSettingDialog, ShowsThePagesThatFitTheKindOfItem)
{
    const struct {
        int kind;
        bool subMenu, action, info;
    } cases[] = {
        {0, true, false, true}, {1, true, false, false}, {2, false, true, false},
        {3, false, false, false}, {-1, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        IconSettingDialog dialog(nullptr, c.kind);
        const std::pair<wxWindow*, bool> pages[] = {
            {dialog.PanelSubMenu, c.subMenu}, {dialog.PanelAction, c.action}, {dialog.PanelInfo, c.info}};
        for (const auto& page : pages) {
            EXPECT_EQ(page.first->IsShown(), page.second);
            // A page that is not shown is also left out of any sizer, so it takes no room in the
            // layout.
            EXPECT_EQ(page.first->GetContainingSizer() != nullptr, page.second);
        }
        // A hidden page still answers.
        dialog.SetSubMenuType(2);
        EXPECT_EQ(dialog.GetSubMenuType(), 2);
    }
}

} // namespace

namespace {

// Runs the dialog and clicks its bottom toolbar x pixels from the left end
// (negative: from the right end).
int ShowAndClickToolbar(IconSettingDialog& dialog, int x)
{
    // Returns the code that ShowModal ended with once the click has been made.
    return zyntest::ShowModalDriving(dialog, {zyntest::Click(dialog.ToolBarBottom, x)});
}

TEST(IconSettingDialog, OkToolAtTheLeftEndAcceptsCancelToolAtTheRightEndCancels)
{
    // Running each check at the natural width and 300 pixels wider shows that OK stays at the left
    // end and Cancel follows the right end.
    for (int extraWidth : {0, 300}) {
        SCOPED_TRACE(extraWidth);
        IconSettingDialog ok(nullptr, IconSettingDialog::ITEM_KIND_ICON);
        ok.SetSize(ok.GetSize() + wxSize(extraWidth, 0));
        // 20 pixels from the left end hits the OK tool and gives wxID_OK.
        EXPECT_EQ(ShowAndClickToolbar(ok, 20), wxID_OK);
        IconSettingDialog cancel(nullptr, IconSettingDialog::ITEM_KIND_LIST);
        cancel.SetSize(cancel.GetSize() + wxSize(extraWidth, 0));
        // 20 pixels from the right end hits the Cancel tool and gives wxID_CANCEL.
        EXPECT_EQ(ShowAndClickToolbar(cancel, -20), wxID_CANCEL);
    }
}

// Closed by the window manager (Alt+F4, as the user closes a window), the
// editor and its icon chooser answer as Cancel does.
TEST(IconSettingDialog, ClosingTheEditorOrItsIconChooserCancels)
{
    // The single step presses Alt+F4 through the X input client; its second member is left empty.
    const zyntest::ModalStep close = {[](zyntest::XClient& input) { input.Chord({XK_Alt_L}, XK_F4); }, {}};
    IconSettingDialog editor(nullptr, IconSettingDialog::ITEM_KIND_LIST);
    EXPECT_EQ(zyntest::ShowModalDriving(editor, {close}), wxID_CANCEL);

    IconPickerDialog picker(nullptr);
    EXPECT_EQ(zyntest::ShowModalDriving(picker, {close}), wxID_CANCEL);
}

} // namespace

namespace {

// Runs the test from another working directory, where the theme files are looked up.
class WorkingDirectory {
public:
    // The previous folder is stored in the initialiser before the change, and the destructor goes
    // back to it. Whether either change succeeds is not checked.
    explicit WorkingDirectory(const std::string& dir) : previous(wxGetCwd()) { wxSetWorkingDirectory(dir); }
    ~WorkingDirectory() { wxSetWorkingDirectory(previous); }

private:
    wxString previous;
};

// In the build's application folder, both tools show 40x40 theme pictures. In an empty folder they
// still get valid stock bitmaps, and the toolbar still holds three tools.
TEST(IconSettingDialog, ToolsShowTheThemePicturesOrAStockOneWhenTheyAreMissing)
{
    // The editor's file chooser keeps a dialog the toolkit destroys when next idle,
    // and that dialog reads the working folder from the event loop: the folder is
    // left only once the dialog has gone, or a later test's loop would meet a
    // modal box about a folder it cannot read.
    const auto editorIn = [](const std::string& dir, const std::function<void(IconSettingDialog&)>& check) {
        // The folder is changed before the dialog is built, because the dialog looks up its
        // pictures while it is being built.
        WorkingDirectory working(dir);
        {
            IconSettingDialog dialog(nullptr, IconSettingDialog::ITEM_KIND_ICON);
            check(dialog);
        }
        // The inner block has already destroyed the dialog; PumpUntil runs the event loop until no
        // window is waiting for deferred destruction, and only then does working restore the
        // folder.
        EXPECT_TRUE(zyntest::PumpUntil([] { return wxPendingDelete.IsEmpty(); }));
    };
    editorIn(zyntest::AppDirOfBuild(), [](IconSettingDialog& dialog) {
        EXPECT_EQ(dialog.ToolOk->GetNormalBitmap().GetSize(), wxSize(40, 40));
        EXPECT_EQ(dialog.ToolCancel->GetNormalBitmap().GetSize(), wxSize(40, 40));
    });
    zyntest::TempDir empty;
    editorIn(empty.Path(), [](IconSettingDialog& dialog) {
        EXPECT_TRUE(dialog.ToolOk->GetNormalBitmap().IsOk());
        EXPECT_TRUE(dialog.ToolCancel->GetNormalBitmap().IsOk());
        EXPECT_EQ(dialog.ToolBarBottom->GetToolsCount(), 3u);
    });
}

} // namespace

namespace {

// An opaque icon of one colour, written as a PNG file.
std::string WriteIcon(const zyntest::TempDir& dir, const std::string& name, int width, int height)
{
    // A wxImage made from a size has no alpha channel. InitAlpha adds one, and memset makes every
    // pixel opaque, one byte per pixel, with the width widened to size_t before the
    // multiplication.
    wxImage image(width, height);
    // Every pixel is set to pure magenta, the colour IsIconPixel looks for.
    image.SetRGB(wxRect(0, 0, width, height), 255, 0, 255);
    image.InitAlpha();
    memset(image.GetAlpha(), 255, static_cast<size_t>(width) * height);
    const std::string path = dir / name;
    image.SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
}

wxImage PreviewOf(IconSettingDialog& dialog)
{
    // The preview bitmap is turned into an image so that single pixels can be read.
    return dialog.StaticBitmapIcon->GetBitmap().ConvertToImage();
}

bool IsIconPixel(const wxImage& image, int x, int y)
{
    // Only an exact RGB match counts; alpha is not looked at.
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 255;
}

// The expected rectangles follow from shrinking the icon into a box and centring it in 64 pixels.
// For kind 0, 100x50 becomes 46x23 at ((64-46)/2, (64-23)/2) = (9, 20), rounding down. For kinds 1
// and 2, 26x13 lands at (19, 25). The 10x10 icon stays at its size, at (27, 27).
TEST(IconSettingDialog, PreviewCentresTheNormalIconShrunkIntoItsBoxOnTheItemBackground)
{
    zyntest::TempDir icons;
    const std::string wide = WriteIcon(icons, "wide.png", 100, 50);
    const std::string small = WriteIcon(icons, "small.png", 10, 10);
    WorkingDirectory appDir(zyntest::AppDirOfBuild());
    const struct {
        int kind;
        std::string icon;
        wxRect where;
    } cases[] = {
        {0, wide, {9, 20, 46, 23}},  {1, wide, {19, 25, 26, 13}}, {2, wide, {19, 25, 26, 13}},
        {0, small, {27, 27, 10, 10}}, // never enlarged
    };
    // The application's preview background must be 64x64, the same size as the preview it is
    // compared with.
    const wxImage background(wxString(zyntest::AppDirOfBuild()) + "/Images/etc/btn_preview.png");
    ASSERT_EQ(background.GetSize(), wxSize(64, 64));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.icon);
        IconSettingDialog dialog(nullptr, c.kind);
        // Only a normal and a hover path are given; the preview is drawn from the first.
        dialog.SetIconPaths(zyntest::IconPaths(c.icon, "hover.png"));
        const wxImage preview = PreviewOf(dialog);
        ASSERT_TRUE(preview.IsOk());
        ASSERT_EQ(preview.GetSize(), wxSize(64, 64));
        int inside = 0, outsideIcon = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool in = c.where.Contains(x, y);
                inside += in && IsIconPixel(preview, x, y);
                outsideIcon += !in && IsIconPixel(preview, x, y);
            }
        // Every pixel inside the rectangle must be icon-coloured and none outside it, so the
        // placement is checked to the exact pixel.
        EXPECT_EQ(inside, c.where.width * c.where.height);
        EXPECT_EQ(outsideIcon, 0);
    }
    // Outside the icon the kind's own background shows.
    IconSettingDialog dialog(nullptr, IconSettingDialog::ITEM_KIND_ICON);
    wxVector<wxString> paths(3, wxString(wide));
    dialog.SetIconPaths(paths);
    const wxImage preview = PreviewOf(dialog);
    // The points lie just outside the rectangle {9, 20, 46, 23}: x 8 and 55 (9+46) beside it, y 19
    // and 43 (20+23) above and below. Only the red channel is compared with the background.
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(8, 30), wxPoint(55, 30), wxPoint(30, 19), wxPoint(30, 43)})
        EXPECT_EQ(preview.GetRed(p.x, p.y), background.GetRed(p.x, p.y)) << p.x << "," << p.y;
}

// Once a preview has been drawn, an empty normal path, a missing file or a folder leaves it
// unchanged, byte for byte. The path itself is still stored as given.
TEST(IconSettingDialog, PreviewStaysAsItWasWithoutANormalIconOrItsFile)
{
    zyntest::TempDir icons;
    const std::string icon = WriteIcon(icons, "icon.png", 100, 50);
    WorkingDirectory appDir(zyntest::AppDirOfBuild());
    IconSettingDialog dialog(nullptr, IconSettingDialog::ITEM_KIND_ICON);
    // Before any icon is set there is no bitmap, yet the preview control is already 64x64.
    EXPECT_FALSE(dialog.StaticBitmapIcon->GetBitmap().IsOk());
    EXPECT_EQ(dialog.StaticBitmapIcon->GetSize(), wxSize(64, 64));

    wxVector<wxString> paths(3, wxString(icon));
    dialog.SetIconPaths(paths);
    const wxImage drawn = PreviewOf(dialog);
    ASSERT_TRUE(drawn.IsOk());
    for (const wxString& normal : {wxString(), wxString(icons / "missing.png"), wxString(icons.Path())}) {
        SCOPED_TRACE(normal);
        paths[0] = normal;
        dialog.SetIconPaths(paths);
        EXPECT_EQ(dialog.GetIconPaths()[0], normal);
        const wxImage now = PreviewOf(dialog);
        ASSERT_TRUE(now.IsOk());
        // 64*64*3 bytes cover the RGB data of the whole image; alpha is not compared.
        EXPECT_EQ(memcmp(now.GetData(), drawn.GetData(), 64 * 64 * 3), 0);
    }

    // Kinds without a preview never draw one.
    IconSettingDialog other(nullptr, 5);
    other.SetIconPaths(wxVector<wxString>(3, wxString(icon)));
    EXPECT_FALSE(other.StaticBitmapIcon->GetBitmap().IsOk());
}

// The icon chooser: records the paths it was given and answers with others.
class ExpectIconPicker : public wxExpectModalBase<IconPickerDialog, ExpectIconPicker> {
public:
    // given points to the caller's vector, which must stay alive until the chooser has been
    // invoked.
    ExpectIconPicker(wxVector<wxString>* given, const wxVector<wxString>& answer, int id)
        : given(given), answer(answer), id(id)
    {
    }

protected:
    // Called in place of showing the chooser: it records the paths the chooser was given, sets the
    // answer paths, and returns id as the ShowModal result.
    int OnInvoked(IconPickerDialog* dialog) const override
    {
        *given = dialog->GetPaths();
        // The answer is set even when Cancel is returned, so the test shows the editor ignores the
        // chooser's paths unless it gets OK.
        dialog->SetPaths(answer);
        return id;
    }

private:
    wxVector<wxString>* given;
    wxVector<wxString> answer;
    int id;
};

void Press(wxButton* button)
{
    // Sends the button's click event at once, without regard to whether the button is enabled.
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// On Cancel, the paths stay the old, missing files and there is still no preview. On OK, the
// chosen paths replace them and the preview is redrawn, with the 20x20 icon covering the centre
// pixel (32, 32).
TEST(IconSettingDialog, IconChooserGetsThePathsAndOnlyOkReplacesThemAndRedraws)
{
    zyntest::TempDir icons;
    const std::string icon = WriteIcon(icons, "icon.png", 20, 20);
    WorkingDirectory appDir(zyntest::AppDirOfBuild());
    IconSettingDialog dialog(nullptr, IconSettingDialog::ITEM_KIND_CATALOG);
    const wxVector<wxString> old = zyntest::IconPaths("/icons/missing.png", "/icons/missing_hover.png",
                                                      "/icons/missing_press.png");
    dialog.SetIconPaths(old);

    wxVector<wxString> given;
    const wxVector<wxString> chosen = zyntest::IconPaths(icon, icon);
    // wxTEST_DIALOG runs Press and fails unless an icon chooser is shown modally while it runs;
    // ExpectIconPicker answers that chooser.
    wxTEST_DIALOG(Press(dialog.ButtonIconPicker), ExpectIconPicker(&given, chosen, wxID_CANCEL));
    EXPECT_TRUE(given == old);
    EXPECT_TRUE(dialog.GetIconPaths() == old);
    // None of the old paths leads to a file, so no preview has been drawn.
    EXPECT_FALSE(dialog.StaticBitmapIcon->GetBitmap().IsOk());

    wxTEST_DIALOG(Press(dialog.ButtonIconPicker), ExpectIconPicker(&given, chosen, wxID_OK));
    EXPECT_TRUE(dialog.GetIconPaths() == chosen);
    EXPECT_TRUE(IsIconPixel(PreviewOf(dialog), 32, 32));
}

} // namespace
