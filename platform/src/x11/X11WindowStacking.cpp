// Stacking in the window service on X11. X11 keeps no owner relation between
// override-redirect windows, so the service restacks owned windows above
// their owner after every map and raise. Toolkit dialogs and frames of the
// program are managed windows, which the window manager keeps below
// override-redirect ones; while one is shown, the themed windows are stacked
// just below it, and go back on top when the last one hides. Desktop widgets
// are the exception: lowered once, their group stays at the bottom, just
// above the desktop's own window. The windows of a helper program the
// program started (the Updater) count as its dialogs.
#include "X11WindowService.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <gtk/gtkx.h>

#include <algorithm>
#include <utility>

namespace zplat::x11 {

bool X11WindowService::SetOwner(void* handle, void* owner)
{
    Window32* w = Find(handle);
    if (!w || owner == handle)
        return false;
    // An owner chain that led back to this window would restack forever.
    for (Window32* o = Find(owner); o; o = Find(o->owner))
        if (o == w)
            return false;
    w->owner = owner ? GTK_WIDGET(owner) : nullptr;
    // Only the owned window moves: raising the owner would put it over the
    // windows shown since (a backdrop over its own menus).
    if (Find(owner) && gtk_widget_get_mapped(w->widget))
        Restack(*w);
    return true;
}

void X11WindowService::Raise(void* handle)
{
    if (Window32* w = Find(handle); w && gtk_widget_get_mapped(w->widget))
        Restack(*w);
}

void X11WindowService::Lower(void* handle)
{
    Window32* w = Find(handle);
    if (!w)
        return;
    w->bottom = true;
    Window32& root = GroupRoot(*w);
    if (root.xid && gtk_widget_get_mapped(root.widget))
        Restack(root);
}

void X11WindowService::SetHelperProcess(int pid)
{
    Display* d = x11::GetDisplay();
    if (!d || pid == helperPid)
        return;
    InstallHooks();
    helperPid = pid;
    WatchRootChildren(d, pid != 0);
    if (!pid) {
        for (const HelperWindow& h : std::exchange(helperWindows, {}))
            DialogGone(d, h.client);
    }
}

// The first window of w's owner chain.
Window32& X11WindowService::GroupRoot(Window32& w)
{
    Window32* root = &w;
    while (Window32* o = Find(root->owner))
        root = o;
    return *root;
}

// Whether w or one of its owners was lowered.
bool X11WindowService::AtBottom(const Window32& w)
{
    for (const Window32* o = &w; o; o = Find(o->owner))
        if (o->bottom)
            return true;
    return false;
}

// Puts w and the mapped windows it owns (each above its owner) on top, or
// just below the lowest shown dialog of the program; a modal window always on
// top; a lowered group goes back to the bottom as a whole.
void X11WindowService::Restack(Window32& w)
{
    Display* d = x11::GetDisplay();
    if (!d || !w.xid)
        return;
    group.clear();
    if (AtBottom(w)) {
        Window32& root = GroupRoot(w);
        if (!root.xid)
            return;
        Collect(root);
        StackGroupAbove(d, Floor(d));
        XFlush(d);
        return;
    }
    Collect(w);
    const Window dialog = w.kind == WindowKind::Modal ? 0 : LowestDialogFrame(d);
    if (dialog) {
        // A modal window owned by this one stays above the dialogs, over its owner.
        std::vector<Window> modal;
        group.erase(std::remove_if(group.begin(), group.end(),
                                   [&](Window xid) {
                                       const Window32* o = FindXid(xid);
                                       if (!o || o->kind != WindowKind::Modal)
                                           return false;
                                       modal.push_back(xid);
                                       return true;
                                   }),
                    group.end());
        StackGroupBelow(d, dialog);
        for (Window xid : modal)
            XRaiseWindow(d, xid);
    } else {
        for (Window xid : group)
            XRaiseWindow(d, xid);
    }
    XFlush(d);
}

// Stacks `group` (bottom first) directly below sibling, keeping its order.
void X11WindowService::StackGroupBelow(Display* d, Window sibling)
{
    stackList.assign(1, sibling);
    for (auto it = group.rbegin(); it != group.rend(); ++it)
        stackList.push_back(*it);
    XRestackWindows(d, stackList.data(), static_cast<int>(stackList.size()));
}

// Stacks `group` (bottom first) directly above sibling, or at the very
// bottom when sibling is 0.
void X11WindowService::StackGroupAbove(Display* d, Window sibling)
{
    x11::ErrorTrap trap; // the sibling may be gone already
    for (Window xid : group) {
        if (sibling) {
            XWindowChanges changes{};
            changes.sibling = sibling;
            changes.stack_mode = Above;
            XConfigureWindow(d, xid, CWSibling | CWStackMode, &changes);
        } else {
            XLowerWindow(d, xid);
        }
        sibling = xid;
    }
}

// DesktopFloor, asked of the server only when the window manager's client
// list has changed since: the lowered widgets restack on every close of the
// launcher, and the lookup is a round trip per client.
Window X11WindowService::Floor(Display* d)
{
    if (!floorKnown) {
        WatchClientList(d);
        floor = DesktopFloor(d);
        floorKnown = true;
    }
    return floor;
}

// Selects the root window's property changes for this connection, keeping
// the events the toolkit selected there itself.
void X11WindowService::WatchClientList(Display* d)
{
    if (clientListAtom)
        return;
    clientListAtom = XInternAtom(d, "_NET_CLIENT_LIST", False);
    XWindowAttributes attrs{};
    if (XGetWindowAttributes(d, DefaultRootWindow(d), &attrs))
        XSelectInput(d, DefaultRootWindow(d), attrs.your_event_mask | PropertyChangeMask);
}

// A desktop window came or went: the lowered groups go back onto the
// (new) floor.
void X11WindowService::OnClientListChange()
{
    floorKnown = false;
    std::vector<Window32*> roots;
    for (auto& w : windows) {
        if (!w->bottom)
            continue;
        Window32& root = GroupRoot(*w);
        if (root.xid && gtk_widget_get_mapped(root.widget) && std::find(roots.begin(), roots.end(), &root) == roots.end())
            roots.push_back(&root);
    }
    for (Window32* root : roots)
        Restack(*root);
}

// The top-most window manager frame of a desktop window (the one that
// draws the wallpaper and the icons), 0 when there is none.
Window X11WindowService::DesktopFloor(Display* d)
{
    const Window rootWindow = DefaultRootWindow(d);
    const Atom clientList = XInternAtom(d, "_NET_CLIENT_LIST", False);
    const Atom typeAtom = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    const Atom desktopType = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    std::vector<Window> desktops;
    x11::ErrorTrap trap; // clients may go away while they are asked
    for (Window client : WindowList(d, rootWindow, clientList, XA_WINDOW)) {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, client, typeAtom, 0, 16, False, XA_ATOM, &actual, &format, &count, &after, &data) == Success && data) {
            const Atom* types = reinterpret_cast<const Atom*>(data);
            if (format == 32 && std::find(types, types + count, desktopType) != types + count)
                if (const Window frame = TopLevelOf(d, client))
                    desktops.push_back(frame);
            XFree(data);
        }
    }
    if (desktops.empty())
        return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window floor = 0;
    if (XQueryTree(d, rootWindow, &root, &parent, &children, &count)) {
        for (unsigned i = count; i > 0 && !floor; --i)
            if (std::find(desktops.begin(), desktops.end(), children[i - 1]) != desktops.end())
                floor = children[i - 1];
        if (children)
            XFree(children);
    }
    return floor;
}

// A window-list property (format 32) of window.
std::vector<Window> X11WindowService::WindowList(Display* d, Window window, Atom property, Atom type)
{
    std::vector<Window> list;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, window, property, 0, 4096, False, type, &actual, &format, &count, &after, &data) == Success && data) {
        if (format == 32) {
            const Window* items = reinterpret_cast<const Window*>(data);
            list.assign(items, items + count);
        }
        XFree(data);
    }
    return list;
}

void X11WindowService::Collect(Window32& w)
{
    if (std::find(group.begin(), group.end(), w.xid) != group.end())
        return;
    group.push_back(w.xid);
    for (auto& other : windows)
        if (other->owner == w.widget && other->xid && gtk_widget_get_mapped(other->widget))
            Collect(*other);
}

Window X11WindowService::TopLevelOf(Display* d, Window xid)
{
    x11::ErrorTrap trap; // the window may be gone already
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    while (xid && XQueryTree(d, xid, &root, &parent, &children, &count)) {
        if (children)
            XFree(children);
        if (parent == root)
            return xid;
        xid = parent;
    }
    return 0;
}

// The bottom-most window manager frame of the program's shown dialogs.
Window X11WindowService::LowestDialogFrame(Display* d)
{
    if (dialogs.empty())
        return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return 0;
    frames.clear();
    for (Window dialog : dialogs)
        if (Window frame = TopLevelOf(d, dialog))
            frames.push_back(frame);
    Window lowest = 0;
    for (unsigned i = 0; i < count && !lowest; ++i)
        if (std::find(frames.begin(), frames.end(), children[i]) != frames.end())
            lowest = children[i];
    if (children)
        XFree(children);
    return lowest;
}

// Themed windows in their present stacking order, bottom first; modal
// ones only when asked (they stay above a dialog that comes later);
// lowered groups stay where they are.
void X11WindowService::ThemedInStackingOrder(Display* d, bool withModal)
{
    group.clear();
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i)
        if (Window32* w = FindXid(children[i]);
            w && gtk_widget_get_mapped(w->widget) && !AtBottom(*w) && (withModal || w->kind != WindowKind::Modal))
            group.push_back(children[i]);
    if (children)
        XFree(children);
}

// A toolkit toplevel of the program; not the tray icon's plug, which lives
// inside the tray host's window (another program's, below the themed ones).
bool X11WindowService::IsDialogCandidate(GtkWidget* widget)
{
    return GTK_IS_WINDOW(widget) && !GTK_IS_PLUG(widget) &&
           gtk_window_get_window_type(GTK_WINDOW(widget)) == GTK_WINDOW_TOPLEVEL;
}

gboolean X11WindowService::OnAnyMap(GSignalInvocationHint*, guint count, const GValue* params, gpointer data)
{
    auto* self = static_cast<X11WindowService*>(data);
    GtkWidget* widget = count > 0 ? GTK_WIDGET(g_value_get_object(&params[0])) : nullptr;
    Display* d = x11::GetDisplay();
    if (!d || !widget || !IsDialogCandidate(widget) || self->Find(widget))
        return TRUE;
    const Window xid = x11::GetWindow(widget);
    if (!xid)
        return TRUE;
    self->DialogShown(d, xid);
    return TRUE;
}

// Everything themed that stands above the new dialog goes just below it.
void X11WindowService::DialogShown(Display* d, Window client)
{
    if (std::find(dialogs.begin(), dialogs.end(), client) == dialogs.end())
        dialogs.push_back(client);
    if (const Window frame = LowestDialogFrame(d)) {
        ThemedInStackingOrder(d, false);
        StackGroupBelow(d, frame);
        XFlush(d);
    }
}

// After the last dialog the themed windows go back on top, in the same order.
void X11WindowService::DialogGone(Display* d, Window client)
{
    auto it = std::find(dialogs.begin(), dialogs.end(), client);
    if (it == dialogs.end())
        return;
    dialogs.erase(it);
    if (dialogs.empty()) {
        ThemedInStackingOrder(d, true);
        for (Window w : group)
            XRaiseWindow(d, w);
        XFlush(d);
    }
}

gboolean X11WindowService::OnAnyUnmap(GSignalInvocationHint*, guint count, const GValue* params, gpointer data)
{
    auto* self = static_cast<X11WindowService*>(data);
    GtkWidget* widget = count > 0 ? GTK_WIDGET(g_value_get_object(&params[0])) : nullptr;
    Display* d = x11::GetDisplay();
    if (!d || !widget || !IsDialogCandidate(widget))
        return TRUE;
    self->DialogGone(d, x11::GetWindow(widget));
    return TRUE;
}

// Maps and unmaps of the root's children reach this connection while on
// (the whole of every other window's life would wake the program);
// what the toolkit selected on the root stays.
void X11WindowService::WatchRootChildren(Display* d, bool on)
{
    if (on == rootChildrenSelected)
        return;
    XWindowAttributes attrs{};
    if (!XGetWindowAttributes(d, DefaultRootWindow(d), &attrs))
        return;
    if (on && (attrs.your_event_mask & SubstructureNotifyMask))
        return; // the toolkit's own selection: its events are its too
    XSelectInput(d, DefaultRootWindow(d),
                 on ? attrs.your_event_mask | SubstructureNotifyMask : attrs.your_event_mask & ~SubstructureNotifyMask);
    XFlush(d);
    rootChildrenSelected = on;
    rootChildrenOurs = true;
}

// The root's child that an event about the root's children is about; 0
// for any other event.
Window X11WindowService::RootChildOf(const XEvent& ev)
{
    const Window root = DefaultRootWindow(ev.xany.display);
    if (ev.xany.window != root)
        return 0;
    Window child = 0;
    switch (ev.type) {
    case MapNotify: child = ev.xmap.window; break;
    case UnmapNotify: child = ev.xunmap.window; break;
    case DestroyNotify: child = ev.xdestroywindow.window; break;
    case CreateNotify: child = ev.xcreatewindow.window; break;
    case ConfigureNotify: child = ev.xconfigure.window; break;
    case ReparentNotify: child = ev.xreparent.window; break;
    case GravityNotify: child = ev.xgravity.window; break;
    case CirculateNotify: child = ev.xcirculate.window; break;
    default: return 0;
    }
    return child == root ? 0 : child;
}

// A child of the root was mapped: when it is a window of the helper, or a
// window manager's frame of one, it is a dialog of the program now.
void X11WindowService::OnRootChildMapped(Display* d, Window top)
{
    if (FindXid(top))
        return;
    if (const Window client = HelperClient(d, top)) {
        helperWindows.push_back({client, top});
        DialogShown(d, client);
    }
}

void X11WindowService::OnRootChildGone(Display* d, Window top)
{
    auto it = std::find_if(helperWindows.begin(), helperWindows.end(), [top](const HelperWindow& h) { return h.top == top; });
    if (it == helperWindows.end())
        return;
    const Window client = it->client;
    helperWindows.erase(it);
    DialogGone(d, client);
}

// The window of the helper in top's tree (top itself, or the client in a
// window manager's frame); 0 when there is none.
Window X11WindowService::HelperClient(Display* d, Window top)
{
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    x11::ErrorTrap trap; // the windows may go away while they are asked
    std::vector<Window> level{top}, next;
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        next.clear();
        for (Window w : level) {
            if (PidOf(d, w, pidAtom) == helperPid)
                return w;
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (XQueryTree(d, w, &root, &parent, &children, &count) && children) {
                next.insert(next.end(), children, children + count);
                XFree(children);
            }
        }
        level.swap(next);
    }
    return 0;
}

long X11WindowService::PidOf(Display* d, Window w, Atom pidAtom)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &actual, &format, &count, &after, &data) == Success && data) {
        if (format == 32 && count == 1)
            pid = *reinterpret_cast<const long*>(data);
        XFree(data);
    }
    return pid;
}

} // namespace zplat::x11
