// The per-pixel-alpha window service: a toolkit top-level window shows a
// premultiplied picture pushed by the program, with a constant opacity, an
// input shape taken from the picture, an owner it stays above, and raises that
// never take the keyboard focus. Windows are named by the toolkit's native
// handle (wxWindow::GetHandle()). Places, sizes and pictures are in the
// toolkit's pixels; on a scaled desktop the service shows them at the scale
// (each pixel of a picture a square of the scale's side on the device).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "zplat/PixelView.h"

namespace zplat {

// Themed windows are override-redirect whatever their kind: no window manager
// frames or lists them, so none is in a task list or a pager.
enum class WindowKind {
    Tool,       // any themed window
    App,        // the launcher
    NoActivate, // never takes the focus, not even when clicked
    Modal,      // a modal question: above the program's toolkit windows too
};

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const WindowRect& o) const { return !(*this == o); }
};

// One push: the window takes rect (its position only when move is set) and
// shows the top-left rect.width x rect.height of picture at opacity alpha.
// A null picture keeps the content last pushed (a fade changes only alpha).
// With solid, the window shows the one premultiplied colour `colour` all
// over instead: the server holds it, so no picture is copied or put, and a
// window mapped later is filled at once.
// With screen, the window shows what the screen shows under rect now, before
// the window maps, darkened as black at opacity `shade` laid over it would
// darken it: the server copies it, no picture travels. For a backdrop that
// no compositor blends.
struct WindowPush {
    const PixelView* picture = nullptr;
    bool solid = false;
    uint32_t colour = 0;
    bool screen = false;
    uint8_t shade = 0;
    WindowRect rect;
    bool move = false;
    uint8_t alpha = 255;
};

class WindowService {
public:
    virtual ~WindowService() = default;

    // Takes the window into the service; called right after the toolkit created
    // it, before it is realized (the visual is chosen then). Until the first
    // push the window shows nothing and takes no input.
    virtual bool Prepare(void* handle, WindowKind kind) = 0;
    // Changes the kind; takes full effect only before the window is first shown.
    virtual void SetKind(void* handle, WindowKind kind) = 0;
    // Drops the window and everything kept for it (before the toolkit destroys it).
    virtual void Forget(void* handle) = 0;

    virtual bool Push(void* handle, const WindowPush& push) = 0;
    // Moves and sizes the window at once (nothing when rect is what it has).
    virtual void SetGeometry(void* handle, const WindowRect& rect) = 0;
    // Where the program last placed the window's top-left corner on screen,
    // answered without a question to the server; false when it never placed it.
    virtual bool GetOrigin(void* handle, int& x, int& y) = 0;
    // Does now, unseen, what the toolkit does on a window's first show (it
    // sizes the window from its monitor's work area and sets its hints, each
    // a question to the server), so that its first show only maps it. Only
    // for a hidden window pushed at alpha 0; the toolkit's own state (shown
    // or not) does not change.
    virtual void Ready(void* handle) = 0;
    // Maps a hidden window whose content is one colour (a solid push) at
    // once, on top, with the opacity pushed last: the server fills it as it
    // maps, so a compositor's first frame of it shows it as pushed. The
    // toolkit's own show is still to follow; false (nothing done) for a
    // window that is shown, or whose content is a picture.
    virtual bool MapFilled(void* handle) = 0;
    // Whether the toolkit has the window mapped now (no question to the
    // server). The toolkit's own "shown" flag can say more: a map event that
    // comes after a hide sets it again while the window stays unmapped.
    virtual bool IsMapped(void* handle) = 0;

    // Keeps handle stacked above owner (nullptr: no owner), also after the owner is raised.
    virtual bool SetOwner(void* handle, void* owner) = 0;
    // Raises the window and the windows it owns, without taking the focus.
    virtual void Raise(void* handle) = 0;
    // Puts the window, with its owner and the windows they own, at the bottom
    // of the stacking order, just above the desktop's own window when there is
    // one. From then on a map or raise keeps the group there, and the dialog
    // rule leaves it alone (desktop widgets).
    virtual void Lower(void* handle) = 0;

    // Whether translucency is shown (a compositing manager runs). The
    // service follows a compositor that starts or ends while the program
    // runs, and shapes the windows for it as it goes.
    virtual bool IsComposited() = 0;

    // The top-level windows of process pid (a helper the program started,
    // known by their _NET_WM_PID) count as the program's own dialogs: while
    // one is shown the themed windows stand below it. 0 forgets the helper.
    virtual void SetHelperProcess(int pid) = 0;
};

// The service in use: the X11 one unless a test installed another.
WindowService& GetWindowService();
// Installs service (owned); nullptr restores the X11 one.
void SetWindowService(std::unique_ptr<WindowService> service);

} // namespace zplat
