// The order the window service wants for the program's windows, from what the
// X server reported: the dialog rule, the owner rule, the bottom rule and the
// modal alert, in the moments where they meet.
#include <gtest/gtest.h>

#include <string>

#include "zplat/Stacking.h"

namespace {

using zplat::StackRole;
using zplat::StackWindow;
using zplat::WindowKind;

// Names that read in a failure: ids are small numbers named here.
enum : uint64_t {
    // Backdrop is 1 and each name after it takes the next number, up to WidgetPanel at 8; dialogs
    // then count up from 20 and other programs' windows from 40, so the three groups never share a
    // number.
    Backdrop = 1, Item, Indicator, Balloon, AlertOwner, Alert, Widget, WidgetPanel, // themed
    Editor = 20, Chooser, Preferences, UpdaterBox,                                   // dialogs
    Terminal = 40, Browser, Tooltip, Notification, Wallpaper,                         // others
};

// Builds one of the program's own windows. raised is the order the program raised it in: Item 3,
// Backdrop 1 and Balloon 2, reported in that order, are wanted as Backdrop, Balloon, Item. owner 0
// means no owner.
StackWindow Themed(uint64_t id, uint64_t raised, uint64_t owner = 0, bool shown = true)
{
    StackWindow w;
    w.id = id;
    w.role = StackRole::Themed;
    w.shown = shown;
    w.overrideRedirect = true;
    w.raised = raised;
    w.owner = owner;
    return w;
}

// Keeps every themed field and changes only the kind. The cases show a modal window standing above
// a dialog and above themed windows raised after it: Balloon raised 3 still goes below Alert
// raised 2.
StackWindow Modal(uint64_t id, uint64_t raised, uint64_t owner)
{
    StackWindow w = Themed(id, raised, owner);
    w.kind = WindowKind::Modal;
    return w;
}

// The lowered windows are the widgets. The cases place them just above a Desktop window, or at the
// very bottom when there is none. An owned one still stands above its owner: WidgetPanel raised 3
// goes above Widget raised 4.
StackWindow Lowered(uint64_t id, uint64_t raised, uint64_t owner = 0)
{
    StackWindow w = Themed(id, raised, owner);
    w.lowered = true;
    return w;
}

// Sets only id, role and shown. overrideRedirect, raised, owner, kind and lowered keep whatever
// defaults StackWindow declares.
StackWindow Framed(uint64_t id, StackRole role, bool shown = true)
{
    StackWindow w;
    w.id = id;
    w.role = role;
    w.shown = shown;
    return w;
}

// With shown false this is a dialog that has just hidden. The cases drop it from the wanted order,
// and it no longer keeps the launcher below it.
StackWindow Dialog(uint64_t id, bool shown = true) { return Framed(id, StackRole::Dialog, shown); }
StackWindow Other(uint64_t id) { return Framed(id, StackRole::Other); }

// Another program's pop-up, or a toolkit tooltip of the program's own.
StackWindow Popup(uint64_t id)
{
    // An Other window with override-redirect set. TakesPart rejects it, and the cases leave it out
    // of the wanted order without moving any themed window around it.
    StackWindow w = Framed(id, StackRole::Other);
    w.overrideRedirect = true;
    return w;
}

// Each case gives the server's stacking bottom first and the wanted ids bottom first. The wanted
// list holds only windows that take part. For example, the hidden Item and Balloon in the closing
// case are absent rather than kept in place.
TEST(StackOrder, TheRulesHoldWhateverOrderTheServerReports)
{
    const struct {
        const char* name;
        std::vector<StackWindow> server; // bottom first
        std::vector<uint64_t> wanted;
    } cases[] = {
        {"the launcher alone stays as the program raised it",
         {Other(Terminal), Themed(Backdrop, 1), Themed(Item, 2)},
         {Terminal, Backdrop, Item}},
        {"windows shown or raised later stand higher",
         {Themed(Item, 3), Themed(Backdrop, 1), Themed(Balloon, 2)},
         {Backdrop, Balloon, Item}},
        {"another program's window raised over the launcher goes below it",
         {Themed(Backdrop, 1), Themed(Item, 2), Other(Browser)},
         {Browser, Backdrop, Item}},
        {"a dialog stands above the launcher",
         {Other(Terminal), Themed(Backdrop, 1), Themed(Item, 2), Dialog(Editor)},
         {Terminal, Backdrop, Item, Editor}},
        {"a dialog's child dialog hides while the dialog stays: the window manager put the dialog below",
         {Other(Terminal), Dialog(Editor), Themed(Backdrop, 1), Themed(Item, 2), Dialog(Chooser, false)},
         {Terminal, Backdrop, Item, Editor}},
        {"a dialog and its child dialog: below the lower one",
         {Themed(Backdrop, 1), Dialog(Editor), Themed(Item, 2), Dialog(Chooser)},
         {Backdrop, Item, Editor, Chooser}},
        {"the last dialog hides: the launcher is back on top",
         {Themed(Backdrop, 1), Themed(Item, 2), Other(Terminal), Dialog(Editor, false)},
         {Terminal, Backdrop, Item}},
        {"a dialog opens while the launcher opens: windows shown since stand below it too",
         {Themed(Backdrop, 1), Dialog(Editor), Themed(Item, 2), Themed(Indicator, 3, Item)},
         {Backdrop, Item, Indicator, Editor}},
        {"a dialog opens while the launcher closes: hidden windows are left where they are",
         {Themed(Backdrop, 1), Themed(Item, 2, 0, false), Dialog(Editor), Themed(Balloon, 3, 0, false)},
         {Backdrop, Editor}},
        {"another program's window above the dialog stays there",
         {Themed(Backdrop, 1), Dialog(Preferences), Other(Browser)},
         {Backdrop, Preferences, Browser}},
        {"the Updater's box counts as a dialog of the program",
         {Other(Terminal), Dialog(UpdaterBox), Themed(Backdrop, 1)},
         {Terminal, Backdrop, UpdaterBox}},
        {"a tooltip neither counts as a dialog nor is placed",
         {Themed(Backdrop, 1), Popup(Tooltip), Themed(Item, 2), Popup(Notification)},
         {Backdrop, Item}},
        {"a tooltip of a dialog: the launcher still stands below the dialog",
         {Dialog(Editor), Popup(Tooltip), Themed(Backdrop, 1)},
         {Backdrop, Editor}},
        {"owned windows stand above their owners",
         {Themed(Indicator, 2, Item), Themed(Item, 3), Themed(Balloon, 1)},
         {Balloon, Item, Indicator}},
        {"an owner chain, raised in any order",
         {Themed(Balloon, 1, Indicator), Themed(Indicator, 2, Item), Themed(Item, 3)},
         {Item, Indicator, Balloon}},
        {"the modal alert stands above the dialog that asked it, its owner below",
         {Themed(AlertOwner, 1), Modal(Alert, 2, AlertOwner), Dialog(Preferences)},
         {AlertOwner, Preferences, Alert}},
        {"the modal alert stands above windows shown after it",
         {Themed(Backdrop, 1), Modal(Alert, 2, 0), Themed(Balloon, 3)},
         {Backdrop, Balloon, Alert}},
        {"the desktop widgets stand just above the desktop",
         {Framed(Wallpaper, StackRole::Desktop), Other(Terminal), Lowered(Widget, 1), Lowered(WidgetPanel, 2, Widget)},
         {Wallpaper, Widget, WidgetPanel, Terminal}},
        {"without a desktop the widgets stand at the bottom",
         {Other(Terminal), Lowered(WidgetPanel, 3, Widget), Lowered(Widget, 4)},
         {Widget, WidgetPanel, Terminal}},
        {"a dialog leaves the widgets at the bottom",
         {Framed(Wallpaper, StackRole::Desktop), Dialog(Preferences), Lowered(Widget, 1), Themed(Backdrop, 2)},
         {Wallpaper, Widget, Backdrop, Preferences}},
    };
    // SCOPED_TRACE adds the case's name to any failure from the check below. Without it, every
    // case in the loop would report the same line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zplat::WantedStackOrder(c.server), c.wanted);
    }
}

// TakesPart picks the windows that WantedStackOrder places. Shown themed, dialog and other framed
// windows are in; hidden windows and override-redirect pop-ups are out.
TEST(StackOrder, OnlyShownWindowsOfTheProgramOrOfAWindowManagerTakePart)
{
    EXPECT_TRUE(zplat::TakesPart(Themed(Backdrop, 1)));
    EXPECT_FALSE(zplat::TakesPart(Themed(Backdrop, 1, 0, false)));
    EXPECT_TRUE(zplat::TakesPart(Other(Terminal)));
    EXPECT_FALSE(zplat::TakesPart(Popup(Tooltip)));
    EXPECT_FALSE(zplat::TakesPart(Dialog(Editor, false)));
}

} // namespace
