// The desktop widgets: small themed windows at the bottom of the desktop that
// never take the focus and can be dragged with the left button. Here is their
// base and what they share about their windows; WidgetRegistry makes and keeps
// them.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxMouseEvent;
class wxWindow;
class ZynObject;

class ZynWidget {
public:
    // Shows or hides the widget's windows; false when it already was in that state.
    virtual bool Show(const bool& show) = 0;
    // The user's switch; stored only (no window changes, nothing written).
    virtual void SetEnabled(const bool& on) { enabled = on; }
    virtual bool IsEnabled() const { return enabled; }
    // The fixed name, also the command of the launcher's plug-in entries.
    virtual wxString GetName() const = 0;
    // Puts the widget's windows where they belong on the monitors there are
    // now (see WidgetPlace); nothing it stores changes.
    virtual void PlaceOnMonitors() {}

protected:
    // Owners delete widgets through their own classes.
    ~ZynWidget() = default;

    bool enabled = true;
};

// What the three widgets share about their windows.
namespace WidgetWindow {
// Makes a freshly created window a widget window: never activated, not even
// when clicked. A window without a capture-loss handler of its own gets one, so
// a drag whose capture another program takes simply ends.
void Prepare(ZynObject* window, bool answerCaptureLoss = true);
// Sends the window (and the windows it owns) to the bottom of the stacking order.
void Lower(ZynObject* window);
// Where a window of size stands for the stored top-left corner (x, y): there
// when the window stands whole on one of the monitors; otherwise whole on the
// primary, at the place nearest to (x, y) (its top-left corner on the primary
// when it is larger). Any number the file holds, however large, gives a point
// that the widget's arithmetic cannot overflow.
wxPoint OnMonitors(long x, long y, const wxSize& size, const std::vector<wxRect>& monitors, const wxRect& primary);
} // namespace WidgetWindow

// Where a widget belongs: the place the user gave it, stored as Plugin/keyX and
// Plugin/keyY of "Core" (by default counted from the primary monitor's top-left
// corner), which only a drag changes; so a widget moved onto the primary while
// its own monitor is away goes back there when the monitor comes back.
class WidgetPlace {
public:
    WidgetPlace() = default;
    // Reads the stored place; defaultOffset from the primary's top-left corner when there is none.
    WidgetPlace(const char* keyX, const char* keyY, const wxPoint& defaultOffset);
    // Where the widget's main window, of size, stands on the monitors there are now.
    wxPoint Shown(const wxSize& size) const;
    // The user dragged the main window to pos.
    void Dragged(const wxPoint& pos);
    // Writes the user's place into "Core".
    void Store() const;

    long x = 0;
    long y = 0;

private:
    const char* keyX = nullptr;
    const char* keyY = nullptr;
};

// The drag protocol of the widgets, on the one window that is dragged: a press
// (refused while a modal window is open) captures the mouse, motion under that
// capture moves the window to the pointer less the press offset, the release
// lets go. GTK turns the second of two quick presses at one place of a window
// into a double click, so both count as presses. Motion that comes in a burst
// before the toolkit has taken the press may never be reported, so the release
// also puts the window where the pointer is.
class WidgetDrag {
public:
    // Moves the widget's windows so that the dragged one stands at the point.
    using Follow = std::function<void(const wxPoint&)>;

    WidgetDrag() = default;
    WidgetDrag(wxWindow* window, Follow follow) : window(window), follow(std::move(follow)) {}

    // False (the press is not to be passed on) while a modal window is open.
    bool Press(const wxMouseEvent& event);
    // False (not to be passed on) unless a press of this drag holds the capture
    // and the left button is down.
    bool Motion(const wxMouseEvent& event);
    void Release();

    bool dragged = true; // set by a move, cleared by a press; no press yet at first
    wxPoint offset;      // the press position inside the window

private:
    void FollowPointer();

    wxWindow* window = nullptr;
    Follow follow;
};
