// The window service on X11, one class whose work is kept in one file per
// concern:
//   X11Windows.cpp         window life: taking a window in and dropping it,
//                          realize, map, unmap, draw, and the event filter;
//   X11WindowBuffers.cpp   a push: geometry, opacity, the picture's images;
//   X11WindowShapes.cpp    the input (and bounding) shape from the picture;
//   X11WindowStacking.cpp  the order of the windows, dialogs, the helper's windows;
//   X11CompositorWatch.cpp the compositor's coming and going.
//
// Themed windows are override-redirect toplevels with a depth-32 visual: a
// push moves/resizes the X window and puts the picture (MIT-SHM when the
// server offers it) in one flush, without waiting on the window manager. The
// constant opacity is _NET_WM_WINDOW_OPACITY, so a fade sends one property
// change instead of a picture. GTK still paints the window on exposes; its
// draw handler copies the same stored picture.
//
// The program speaks the toolkit's pixels; the X server the device's, the
// toolkit's times its window scale. The service converts at its edge: a
// window's geometry, content and shapes are kept in device pixels, each
// logical pixel of a picture shown as scale x scale device pixels, and
// what it answers (a window's origin) is in the toolkit's pixels again.
#pragma once

#include "zplat/Stacking.h"
#include "zplat/Windows.h"

#include "X11Common.h"

#include <X11/extensions/XShm.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace zplat::x11 {

// An XImage of capacity capWidth x capHeight, in shared memory when possible.
struct ImageBuffer {
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool usesShm = false;
    bool putPending = false;
    int capWidth = 0;
    int capHeight = 0;
};

struct Window32 {
    GtkWidget* widget = nullptr;
    Window xid = 0;
    WindowKind kind = WindowKind::Tool;
    GtkWidget* owner = nullptr;
    bool clipBounding = false; // no compositor: the bounding shape hides transparent pixels
    bool bottom = false;       // kept at the bottom of the stacking order
    uint64_t raised = 0;       // when the program last showed or raised it

    // Device pixels per pixel of the program's, each way: the toolkit's
    // window scale when the window was taken in or last followed it.
    int scale = 1;
    // What the X window has been given, in device pixels.
    WindowRect applied;
    bool positionKnown = false;
    bool geometryPending = false; // applied, not sent yet (the window is unmapped)
    bool pendingMove = false;
    uint8_t alpha = 255;

    // The stored picture: the content is the top-left contentWidth x
    // contentHeight (device pixels) of buffers[current]. Two buffers, so that
    // a push does not wait for the server to finish reading the one before.
    ImageBuffer buffers[2];
    int current = 0;
    int contentWidth = 0;
    int contentHeight = 0;
    bool contentOnScreen = false; // put while mapped, and not unmapped since
    bool mapExposures = false;    // the exposures of the last map are still to come, its content put already
    bool paintedAtMap = false;    // the first draw after the last map has nothing to paint
    // The content is one colour, which the server holds as the background:
    // no buffer, and a window mapped again is filled without a put.
    bool solid = false;
    uint32_t colour = 0;
    bool mappedFilled = false; // mapped by MapFilled; the toolkit's map is still to come
    // The content is a copy of the screen, which the server holds as the
    // window's background pixmap: no buffer either.
    Pixmap screen = 0;
    GC gc = nullptr;
    bool readied = false;
    gulong readyHandler = 0; // waits for the map event of the unseen first show
    std::vector<gulong> blockedForReady; // the toolkit's handlers of that event

    std::vector<XRectangle> shape; // alpha > 0 of the content, when it fits the cap
    bool shapeAsMask = false;
    std::vector<uint8_t> maskBits;
    std::vector<XRectangle> appliedShape; // what the server has, to skip repeating it
    bool appliedEmpty = false;
    bool shapeApplied = false;

    XImage* Image() const { return buffers[current].image; }
};

class X11WindowService : public WindowService {
public:
    ~X11WindowService() override;
    bool Prepare(void* handle, WindowKind kind) override;
    void SetKind(void* handle, WindowKind kind) override;
    void Forget(void* handle) override;
    bool Push(void* handle, const WindowPush& push) override;
    void SetGeometry(void* handle, const WindowRect& rect) override;
    bool GetOrigin(void* handle, int& x, int& y) override;
    void Ready(void* handle) override;
    bool IsMapped(void* handle) override;
    bool MapFilled(void* handle) override;
    bool SetOwner(void* handle, void* owner) override;
    void Raise(void* handle) override;
    void Lower(void* handle) override;
    bool IsComposited() override;
    void SetHelperProcess(int pid) override;

private:
    // ---- window life (X11Windows.cpp) ----
    Window32* Find(const void* handle);
    Window32* FindXid(Window xid);
    static void ApplyKindHints(Window32& w);
    void InstallHooks();
    static void OnRealize(GtkWidget* widget, gpointer data);
    static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data);
    static gboolean OnReadyMapped(GtkWidget* widget, GdkEvent*, gpointer data);
    static void OnUnmap(GtkWidget*, gpointer data);
    static void OnMap(GtkWidget* widget, gpointer data);
    static GdkFilterReturn Filter(GdkXEvent* xevent, GdkEvent*, gpointer data);
    bool TakeMapExposure(const XEvent& ev);

    // ---- geometry and content (X11WindowBuffers.cpp) ----
    static bool Configure(Display* d, Window32& w, const WindowRect& rect, bool move);
    static void SendGeometry(Display* d, Window32& w, bool move);
    static void SetOpacity(Display* d, const Window32& w);
    static void ReleaseImage(ImageBuffer& b);
    static bool Reserve(Display* d, Window32& w, ImageBuffer& b, int width, int height);
    static void AttachShared(Display* d, Visual* visual, unsigned depth, ImageBuffer* const* buffers, size_t count,
                             int capWidth, int capHeight);
    static WindowRect ToDevice(const Window32& w, const WindowRect& rect);
    void WatchScale();
    static void OnScreenChanged(GdkScreen*, gpointer data);
    bool FollowScale(Display* d, Window32& w);
    static bool Store(Window32& w, const PixelView& picture, int width, int height);
    static void TakeSolid(Display* d, Window32& w, uint32_t colour, int width, int height);
    bool TakeScreen(Display* d, Window32& w, const WindowRect& rect, uint8_t shade);
    static void DropScreen(Display* d, Window32& w);
    static void ShowContent(Display* d, Window32& w);
    static bool Holds(const Window32& w, const PixelView& picture, int width, int height);
    static int CompletionType(Display* d);
    static bool TakeCompletion(Display* d, const ImageBuffer& b);
    void OnCompletion(const XShmCompletionEvent& ev);
    static void PutContent(Display* d, Window32& w);

    // ---- shape: alpha > 0 of the content (X11WindowShapes.cpp) ----
    const uint32_t* ContentRow(const Window32& w, int y) const;
    void BuildShape(Window32& w);
    void ApplyShape(Display* d, Window32& w);
    static bool ShapeUnchanged(const Window32& w);

    // ---- stacking (X11WindowStacking.cpp) ----
    // A child of the root as the server reported it.
    struct RootChild {
        Window id;
        bool mapped;
        bool overrideRedirect;
    };
    // A toolkit toplevel of the program (a dialog or frame), or a window of
    // the helper program, and the child of the root that holds it (itself,
    // or a window manager's frame).
    struct DialogWindow {
        Window client;
        Window top;
        bool shown;
        bool helper;
    };
    static constexpr Window kOnTop = ~Window(0); // as a sibling: above every child
    void WatchRoot(Display* d);
    void UnwatchRoot();
    static Window RootChildOf(const XEvent& ev);
    std::vector<RootChild>::iterator ChildAt(Window id);
    RootChild* FindChild(Window id);
    bool PlaceChild(Window id, Window sibling, bool overrideRedirect);
    bool RemoveChild(Window id);
    bool OnRootEvent(const XEvent& ev);
    static bool IsDialogCandidate(GtkWidget* widget);
    bool IsDialogWindow(Display* d, Window xid);
    DialogWindow* FindDialog(Window client);
    void NoteDialog(Window client, Window top, bool shown, bool helper);
    void DialogDestroyed(Window window);
    static gboolean OnAnyMap(GSignalInvocationHint*, guint count, const GValue* params, gpointer data);
    static gboolean OnAnyUnmap(GSignalInvocationHint*, guint count, const GValue* params, gpointer data);
    void DialogShown(Window client, bool shown);
    bool AnyDialogShown();
    void Restack(Window32& w);
    void QueueOrder();
    static gboolean OnQueuedOrder(gpointer data);
    std::vector<StackWindow> ServerOrder(Display* d);
    void PushOrder(bool forced);
    Window Floor(Display* d);
    void WatchClientList(Display* d);
    void OnClientListChange();
    static Window DesktopFloor(Display* d);
    static std::vector<Window> WindowList(Display* d, Window window, Atom property, Atom type);
    Window32& GroupRoot(Window32& w);
    bool AtBottom(const Window32& w);
    void Collect(Window32& w);
    static Window TopLevelOf(Display* d, Window xid);
    Window HelperClient(Display* d, Window top);
    static long PidOf(Display* d, Window w, Atom pidAtom);

    // ---- the compositor (X11CompositorWatch.cpp) ----
    void WatchCompositor();
    void OnCompositorChange(bool now);

    std::vector<std::unique_ptr<Window32>> windows;
    bool filtering = false;
    gulong mapHook = 0;
    gulong unmapHook = 0;
    gulong scaleHandler = 0; // on the screen's "monitors-changed"

    // The compositor's selection, once it is followed; 0 before.
    Atom compositorAtom = 0;
    int fixesEventBase = -1;
    bool composited = false;

    // Stacking: the root's children as the server reported them (bottom
    // first), the program's dialogs, the desktop's own window.
    std::vector<RootChild> rootOrder;
    bool rootKnown = false;
    bool rootChildrenOurs = false; // selected by this service: the toolkit never asked for these events
    std::vector<DialogWindow> dialogs;
    int helperPid = 0;
    uint64_t raiseClock = 0;       // counts the program's shows and raises
    std::vector<Window> group;     // the windows of the show or raise at hand
    guint orderQueued = 0;         // the order is put right once the events in hand are read
    int followingRestacks = 0;     // restacks after the server's events, in a row
    Atom clientListAtom = 0; // watched once the floor was first asked for
    Window floor = 0;
    bool floorKnown = false;
};

} // namespace zplat::x11
