// The base of every themed window: a borderless top-level window that shows
// one per-pixel-alpha picture composed by the program, animatable in
// position, size and opacity. Plus the two small concrete windows.
#pragma once

#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/toplevel.h>

#include "Animatable.h"
#include "ObjectDC.h"

class Picture;

class ZynObject : public wxTopLevelWindow, public Animatable {
public:
    // When the toolkit window is made: at once, or with the first push or show.
    // Each toolkit window costs memory and time to make and to destroy, and
    // most items of a long menu never show. A window whose parent has no
    // toolkit window yet waits too, since the toolkit makes a window from its
    // parent's.
    enum class Making { AtOnce, WhenShown };

    // Created hidden; nothing shows until a subclass pushes a picture.
    ZynObject(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size,
              Making making = Making::AtOnce);
    ~ZynObject() override = 0;

    // Whether the toolkit window is made.
    bool HasWindow() const { return made; }
    // Makes the toolkit window (and its parent's first) when it is not made yet.
    void MakeWindow();
    // This window as the parent of a toolkit dialog, which the toolkit makes from its parent's window.
    wxWindow* AsDialogParent()
    {
        MakeWindow();
        return this;
    }
    // The toolkit is making the window: it names it through the virtual name
    // setter, which an item takes for its own name.
    bool IsMakingWindow() const { return creating; }
    // A window without its toolkit window goes at once: no event can be on its way to it.
    bool Destroy() override;
    // The first show makes the toolkit window; hiding a window never made does nothing.
    bool Show(bool show = true) override;
    // Kept for the toolkit window while it is not made.
    void SetTitle(const wxString& title) override;

    // Keeps this window stacked above owner.
    virtual bool SetOwner(ZynObject* owner);
    // Per-class points (one shared point per class) used by the menus' layout.
    virtual const wxPoint& GetMargin() const;
    virtual const wxPoint& GetOffset() const;

    // Reads the window's present position into the frame (flags 0x06).
    AnimationFrame* GetFrame() override;
    // Moves (0x02 or 0x04: both x and y) and resizes (0x08 or 0x10: both);
    // alpha is left to the windows that fade.
    void ApplyFrame(AnimationFrame& frame) override;
    void OnAnimationStart() override;
    // Hides the window when the frame's alpha is 0.
    void OnAnimationEnd() override;

    // Raises through the window service: never activates, keeps owned windows above.
    void Raise() override;
    // Window kind (a tool window by default); set it before the window is first shown.
    void SetKind(zplat::WindowKind kind) { objectDC.SetKind(kind); }
    // A hidden window pushed at alpha 0: its first show will only map it (see ObjectDC::Ready).
    void Ready() { objectDC.Ready(); }
    // A desktop widget is not given the focus on a click: on GTK the toolkit
    // would present it, raising it over every other window, its dialogs too.
    void RefuseFocus() { refusesFocus = true; }
    bool AcceptsFocus() const override;
    // The toolkit puts the windows that take the focus from the keyboard into
    // their parent's focus chain, by their toolkit window.
    bool AcceptsFocusFromKeyboard() const override;

    // Moves to any place, -1 included (the toolkit's Move takes -1 as "keep
    // the present coordinate"); the size stays.
    void Move(int x, int y);
    void Move(const wxPoint& pos) { Move(pos.x, pos.y); }

protected:
    // Geometry changes reach the X window at once and are reported at once
    // (wxEVT_MOVE), so windows that follow another one never lag a frame.
    // A window not made yet keeps its geometry until it is.
    void DoSetSize(int x, int y, int width, int height, int sizeFlags = wxSIZE_AUTO) override;
    void DoGetPosition(int* x, int* y) const override;
    void DoGetSize(int* width, int* height) const override;
    // A tip set before the window is made reaches it when it is.
    void GTKApplyToolTip(const char* tip) override;
    // The window stands where the program placed it, without a border, so its
    // client area starts at that place: no question to the server, which the
    // toolkit would otherwise ask on every pointer crossing and motion.
    void DoClientToScreen(int* x, int* y) const override;
    void DoScreenToClient(int* x, int* y) const override;
    // The toolkit's idle pass without its events: after every event-loop turn
    // it sends an idle and an update event to every window, and again to each
    // owned window through its owner, which no themed window handles.
    bool SendIdleEvents(wxIdleEvent& event) override;
    // Keep the children that are no top-level windows, the only ones the idle pass visits.
    void AddChild(wxWindowBase* child) override;
    void RemoveChild(wxWindowBase* child) override;

    ObjectDC objectDC;

private:
    // Moves the point by sign times the window's place; false when the window service does not know it.
    bool ShiftByOrigin(int* x, int* y, int sign) const;

    bool refusesFocus = false;
    // Beside each other: a long column reads them for every item on every step.
    bool made = false; // the toolkit window exists (its making has ended)
    wxRect place;      // the geometry of a window not made yet
    std::vector<wxWindowBase*> plainChildren; // children that are no top-level windows
    bool creating = false;
};

// GTK reports the second of two presses at one spot within the double-click
// time only as a double click, with no press. After this call the window takes
// such a double click as a left press: for the handlers bound on it (a menu's,
// a widget's) as for its own event table.
void TakeDoubleClicksAsPresses(wxWindow* window);

// An invisible owner window: shown at size 0 by 0, it never pushes a picture.
class EmptyObject : public ZynObject {
public:
    explicit EmptyObject(wxWindow* parent);
    ~EmptyObject() override;
};

// A window that shows one fixed picture.
class StaticObject : public ZynObject {
public:
    // Pushes a copy of bitmap at pos when it is valid; an invalid one leaves no picture.
    StaticObject(wxWindow* parent, const wxString& name, const wxPoint& pos, const Picture& bitmap);
    ~StaticObject() override;
    // Sets the window's name and pushes a copy of bitmap where the window stands.
    void SetBitmap(const wxString& name, const Picture& bitmap);
};
