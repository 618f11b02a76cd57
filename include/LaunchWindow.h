// The launcher: a full-screen window that darkens the desktop with a
// translucent black backdrop and carries the root icon menu. There is one; it
// reads the menu tree from "launcher.xml" when it is made and writes it back
// when it closes, and its destruction ends the program's event loop.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/event.h>
#include <wx/gdicmn.h>

#include "Menuable.h"
#include "WinFX.h"
#include "ZynObject.h"

class wxKeyEvent;
class wxMouseEvent;
class wxShowEvent;
class wxCloseEvent;
class wxIdleEvent;
class wxXmlNode;

// Where the root menu stands and how dark the backdrop is: the state the
// settings and the show sequence share.
namespace Launch {
// The screen: the primary monitor's top-left corner and size, read by the
// launcher window's constructor and again whenever the monitors change.
extern wxPoint ScreenOrigin;
extern wxSize ScreenSize;
// The root holder's top-left corner: the last clamped cursor point, or the fixed place of LaunchMode.
extern wxPoint LaunchPoint;
// Appearance/LaunchType as last accepted: 0 places at the cursor, 1 to 3 at LaunchPoint.
extern int LaunchMode;
// The backdrop's opacity when shown: the low 8 bits of Appearance/BackgroundDensity.
extern uint8_t BackdropAlpha;

// The root holder's place for a cursor at cursor, counted from the screen's
// top-left corner: at least (300, 250), at most (width - 500, height - 400).
// A cursor on another monitor gets the place on the screen nearest to it.
wxPoint CursorPoint(const wxPoint& cursor, const wxRect& screen);
// The fixed places of launch types 1 to 3, counted from the screen's top-left
// corner; false for any other type.
bool FixedPoint(int type, const wxRect& screen, wxPoint& point);
// Takes screen as the launcher's screen; a fixed launch point moves with it.
void FollowScreen(const wxRect& screen);
// The screen, origin and size.
wxRect Screen();
} // namespace Launch

// Reads Appearance/BackgroundDensity and Appearance/LaunchType of "Core".
void LoadLaunchSettings();
// 0 places the root menu at the cursor, 1 to 3 at a fixed place; false (nothing
// changed) for any other type.
bool ApplyLaunchType(const int& type);

class LaunchWindow : public ZynObject {
public:
    // The invisible anchor that owns the root menu; the root menu's column
    // stands at its position.
    class IconTray : public ZynObject, public Menuable {
    public:
        explicit IconTray(wxWindow* parent);
        ~IconTray() override;
        // The root holder is never written as an item.
        wxXmlNode* GetNode() override { return nullptr; }
        void SetNode(wxXmlNode*) override {}
    };

    // holder: where the program keeps its launcher; cleared when this window goes.
    explicit LaunchWindow(LaunchWindow*& holder);
    ~LaunchWindow() override;

    // Hiding a shown launcher fades it out (the window stays visible until the
    // fade ends); anything else is the toolkit's own Show. Ignored while closing.
    bool Show(bool show = true) override;
    // Hides a shown launcher, shows a hidden or fading one.
    void Toggle();

    // Creates the root holder and reads "launcher.xml" into it, then adds the
    // built-in entries. Always true.
    bool Build();
    // Readies the backdrop, then the root menu's items one an idle turn, for the first open (see MenuImpl::Prepare).
    void PrepareRoot();
    // Writes the tree to "launcher.xml" (atomically); false (logged) when the
    // file could not be written, which then keeps its old content.
    bool SaveLauncherXml();

    AnimationFrame* GetFrame() override { return &frame; }
    // Takes the frame's alpha as the backdrop's opacity; position and size are ignored.
    void ApplyFrame(AnimationFrame& frame) override;
    // At alpha 0 the window hides, and when closing it is destroyed.
    void OnAnimationEnd() override;

    bool IsShownLauncher() const { return shown; }
    bool IsClosing() const { return closing; }
    // Whether the close wrote the file (true until the window is closed).
    bool SavedAtClose() const { return savedAtClose; }

    WinFX animator;
    IconTray* tray = nullptr;

private:
    void OnShow(wxShowEvent& event);
    void OnBackgroundClick(wxMouseEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnHotkey(wxKeyEvent& event);

    // raise: bring the backdrop on top of the other windows first (a show from outside).
    void ShowSequence(bool raise);
    void HideSequence();
    // Fades the backdrop to alpha (ease-out when it rises, ease-in when it
    // falls, curve 0 at once).
    void Fade(int alpha, uint32_t curve);
    // Without a compositor: the backdrop becomes the screen darkened; true while it is.
    bool TakeScreenBackdrop();
    // The hidden backdrop shows its one colour again.
    void DropScreenBackdrop();
    // Places the root holder at the cursor or at the fixed place.
    void PlaceRoot();
    // The window's next push covers the screen.
    void CoverScreen();
    // After the monitors changed: the new screen, and the backdrop over it.
    void FollowMonitors();
    // Shows the backdrop with the fade's first step.
    void MapBackdrop();
    // The root menu shows with the fade's next step (ShowRootMenu), timed from now.
    void QueueRootMenu();
    void ShowRootMenu();
    // Readies the next item of the root menu in the application's idle time, while any is left.
    void OnPrepareIdle(wxIdleEvent& event);
    void StopPreparing();
    // Destroy, without waiting for an event to bring the idle time that deletes the window.
    void DestroyNow();
    // Adds "Plug-ins" and "Settings" with their list menus to the root menu.
    void AppendBuiltIns();
    // The "Launcher" element of the file as the tree writes it.
    std::unique_ptr<wxXmlNode> TreeElement();

    LaunchWindow*& holder;
    bool shown = false;
    bool closing = false;
    bool savedAtClose = true;
    bool rootMenuQueued = false;
    uint32_t rootMenuFrom = 0; // the show's tick count, the root menu's animation is timed from
    bool preparing = false; // readying the root menu's items in the idle time
    bool screenBackdrop = false; // the backdrop is a darkened copy of the screen
    int monitorsWatch = 0;
    // The file was not read completely and no copy of it could be kept: it is never written over.
    bool keepFile = false;

    wxDECLARE_EVENT_TABLE();
};
