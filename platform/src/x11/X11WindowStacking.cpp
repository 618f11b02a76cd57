// Stacking in the window service on X11, kept as i3 keeps its layout: the
// service follows the server's own events about the root's children (create,
// map, unmap, configure with the sibling below, reparent, destroy), asks one
// pure function (zplat/Stacking.h) for the order it wants from what the
// server reported, and restacks its themed windows wherever the server's
// order differs. A window manager restacking its frames (a dialog's frame
// sent below the launcher when its child dialog closes) is seen and put
// right as it happens; nothing rests on the program's own idea of the order.
//
// The rules themselves live in that function: owned windows above their
// owners, the themed windows just below the lowest shown dialog of the
// program (its toolkit toplevels, and the windows of a helper program it
// started: the Updater), the modal alert on top, the desktop widgets at the
// bottom just above the desktop's own window. What the program adds is when
// it last showed or raised each themed window: later ones stand higher.
#include "X11WindowService.h"

#include "zplat/Stacking.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <gtk/gtkx.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace zplat::x11 {

namespace {

// Restacks that follow the server's events in a row, with no show or raise of
// the program between them and the wanted order never reached: past this, a
// window manager that answers every restack with one of its own is left alone.
constexpr int kMaxFollowingRestacks = 16;

} // namespace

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
    if (!x11::GetDisplay() || pid == helperPid)
        return;
    InstallHooks();
    helperPid = pid;
    if (pid)
        return;
    const auto helper = [](const DialogWindow& dialog) { return dialog.helper; };
    if (std::any_of(dialogs.begin(), dialogs.end(), helper)) {
        dialogs.erase(std::remove_if(dialogs.begin(), dialogs.end(), helper), dialogs.end());
        PushOrder(false);
    }
}

// ---- the root's children as the server reports them ----

// From now on the server reports the life of the root's children to this
// connection; their order and state now are read once, with the start.
void X11WindowService::WatchRoot(Display* d)
{
    const Window rootWindow = DefaultRootWindow(d);
    XWindowAttributes attrs{};
    if (!XGetWindowAttributes(d, rootWindow, &attrs))
        return;
    // What the toolkit selected on the root stays; when it asked for these
    // events itself, they are its too.
    rootChildrenOurs = !(attrs.your_event_mask & SubstructureNotifyMask);
    if (rootChildrenOurs)
        XSelectInput(d, rootWindow, attrs.your_event_mask | SubstructureNotifyMask);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    rootOrder.clear();
    x11::ErrorTrap trap; // children may go away while they are asked
    if (XQueryTree(d, rootWindow, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes child{};
            if (XGetWindowAttributes(d, children[i], &child))
                rootOrder.push_back({children[i], child.map_state != IsUnmapped, child.override_redirect != 0});
        }
        if (children)
            XFree(children);
    }
    rootKnown = true;
}

// The root's events this service selected go with it: a service made after
// it would otherwise find them selected, take them for the toolkit's and hand
// them on, and GDK would see every map of a toplevel twice.
void X11WindowService::UnwatchRoot()
{
    Display* d = x11::GetDisplay();
    if (!std::exchange(rootChildrenOurs, false) || !d)
        return;
    const Window rootWindow = DefaultRootWindow(d);
    XWindowAttributes attrs{};
    if (XGetWindowAttributes(d, rootWindow, &attrs))
        XSelectInput(d, rootWindow, attrs.your_event_mask & ~SubstructureNotifyMask);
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

std::vector<X11WindowService::RootChild>::iterator X11WindowService::ChildAt(Window id)
{
    return std::find_if(rootOrder.begin(), rootOrder.end(), [id](const RootChild& c) { return c.id == id; });
}

X11WindowService::RootChild* X11WindowService::FindChild(Window id)
{
    auto it = ChildAt(id);
    return it == rootOrder.end() ? nullptr : &*it;
}

// Puts the child directly above sibling (at the bottom for 0, on top for
// kOnTop or a sibling not known), adding it when it is not known yet; true
// when that changed the order.
bool X11WindowService::PlaceChild(Window id, Window sibling, bool overrideRedirect)
{
    RootChild child{id, false, overrideRedirect};
    if (auto it = ChildAt(id); it != rootOrder.end()) {
        const Window below = it == rootOrder.begin() ? 0 : (it - 1)->id;
        it->overrideRedirect = overrideRedirect;
        if (sibling == below || (sibling == kOnTop && it + 1 == rootOrder.end()))
            return false;
        child = *it;
        rootOrder.erase(it);
    }
    auto at = rootOrder.begin();
    if (sibling != 0 && (at = ChildAt(sibling)) != rootOrder.end())
        ++at;
    rootOrder.insert(at, child);
    return true;
}

// Takes the child out of the order; true when it was shown.
bool X11WindowService::RemoveChild(Window id)
{
    auto it = ChildAt(id);
    if (it == rootOrder.end())
        return false;
    const bool mapped = it->mapped;
    rootOrder.erase(it);
    return mapped;
}

// An event about a root's child: the order and states follow it, and the
// order is put right after the events in hand when it changed. True when the
// event was the service's alone (the toolkit never asked for it).
bool X11WindowService::OnRootEvent(const XEvent& ev)
{
    const Window child = rootKnown ? RootChildOf(ev) : 0;
    if (!child)
        return false;
    Display* d = ev.xany.display;
    bool changed = false;
    switch (ev.type) {
    case CreateNotify:
        // New and unmapped, on top: the order of the shown windows is as it was.
        // One made while the root was first read is known already.
        if (!FindChild(child))
            PlaceChild(child, kOnTop, ev.xcreatewindow.override_redirect);
        break;
    case DestroyNotify:
        changed = RemoveChild(child);
        DialogDestroyed(child);
        break;
    case MapNotify: {
        if (!FindChild(child))
            PlaceChild(child, kOnTop, ev.xmap.override_redirect);
        RootChild* c = FindChild(child);
        c->overrideRedirect = ev.xmap.override_redirect;
        changed = !c->mapped;
        c->mapped = true;
        if (helperPid && !ev.xmap.override_redirect && !FindXid(child))
            if (const Window client = HelperClient(d, child))
                NoteDialog(client, child, true, true);
        break;
    }
    case UnmapNotify:
        if (RootChild* c = FindChild(child)) {
            changed = c->mapped;
            c->mapped = false;
        }
        break;
    case ConfigureNotify:
        changed = PlaceChild(child, ev.xconfigure.above, ev.xconfigure.override_redirect);
        break;
    case CirculateNotify: {
        const RootChild* c = FindChild(child);
        changed = PlaceChild(child, ev.xcirculate.place == PlaceOnTop ? kOnTop : 0, c && c->overrideRedirect);
        break;
    }
    case ReparentNotify:
        changed = true;
        if (ev.xreparent.parent == DefaultRootWindow(d)) {
            PlaceChild(child, kOnTop, ev.xreparent.override_redirect);
            if (DialogWindow* dialog = FindDialog(child))
                dialog->top = child; // given back by its window manager
        } else {
            RemoveChild(child);
            // A toolkit window of the program framed by a window manager, not shown yet.
            if (IsDialogWindow(d, child))
                NoteDialog(child, FindChild(ev.xreparent.parent) ? ev.xreparent.parent : TopLevelOf(d, ev.xreparent.parent),
                           false, false);
        }
        break;
    default:
        break;
    }
    if (changed)
        QueueOrder();
    return rootChildrenOurs;
}

// ---- the program's dialogs ----

// A toolkit toplevel of the program; not the tray icon's plug, which lives
// inside the tray host's window (another program's, below the themed ones).
bool X11WindowService::IsDialogCandidate(GtkWidget* widget)
{
    return GTK_IS_WINDOW(widget) && !GTK_IS_PLUG(widget) &&
           gtk_window_get_window_type(GTK_WINDOW(widget)) == GTK_WINDOW_TOPLEVEL;
}

// Whether xid is the window of a toolkit toplevel of the program.
bool X11WindowService::IsDialogWindow(Display* d, Window xid)
{
    GdkWindow* window = gdk_x11_window_lookup_for_display(gdk_x11_lookup_xdisplay(d), xid);
    gpointer widget = nullptr;
    if (window)
        gdk_window_get_user_data(window, &widget);
    return widget && GTK_IS_WIDGET(widget) && IsDialogCandidate(GTK_WIDGET(widget)) && !Find(widget);
}

X11WindowService::DialogWindow* X11WindowService::FindDialog(Window client)
{
    auto it = std::find_if(dialogs.begin(), dialogs.end(), [client](const DialogWindow& w) { return w.client == client; });
    return it == dialogs.end() ? nullptr : &*it;
}

// Records that client is a dialog, held by the root's child top, and shown or not.
void X11WindowService::NoteDialog(Window client, Window top, bool shown, bool helper)
{
    DialogWindow* dialog = FindDialog(client);
    if (!dialog) {
        dialogs.push_back({client, top, shown, helper});
        return;
    }
    dialog->top = top;
    dialog->shown = shown;
}

void X11WindowService::DialogDestroyed(Window window)
{
    dialogs.erase(std::remove_if(dialogs.begin(), dialogs.end(),
                                 [window](const DialogWindow& w) { return w.client == window || (w.helper && w.top == window); }),
                  dialogs.end());
}

gboolean X11WindowService::OnAnyMap(GSignalInvocationHint*, guint count, const GValue* params, gpointer data)
{
    auto* self = static_cast<X11WindowService*>(data);
    GtkWidget* widget = count > 0 ? GTK_WIDGET(g_value_get_object(&params[0])) : nullptr;
    if (!widget || !IsDialogCandidate(widget) || self->Find(widget))
        return TRUE;
    self->DialogShown(x11::GetWindow(widget), true);
    return TRUE;
}

gboolean X11WindowService::OnAnyUnmap(GSignalInvocationHint*, guint count, const GValue* params, gpointer data)
{
    auto* self = static_cast<X11WindowService*>(data);
    GtkWidget* widget = count > 0 ? GTK_WIDGET(g_value_get_object(&params[0])) : nullptr;
    if (!widget || !IsDialogCandidate(widget) || self->Find(widget))
        return TRUE;
    self->DialogShown(x11::GetWindow(widget), false);
    return TRUE;
}

// A dialog of the program was shown or hidden: the order is put right at once.
void X11WindowService::DialogShown(Window client, bool shown)
{
    Display* d = x11::GetDisplay();
    if (!d || !client)
        return;
    const DialogWindow* known = FindDialog(client);
    if (!known && !shown)
        return;
    // Without a window manager the dialog is a child of the root itself.
    const Window top = known ? known->top : FindChild(client) ? client : TopLevelOf(d, client);
    NoteDialog(client, top, shown, false);
    PushOrder(false);
}

bool X11WindowService::AnyDialogShown()
{
    for (const DialogWindow& dialog : dialogs)
        if (const RootChild* top = dialog.shown ? FindChild(dialog.top) : nullptr; top && top->mapped)
            return true;
    return false;
}

// ---- the order ----

// The program showed, raised or lowered w: w and the shown windows it owns
// stand higher than every window shown or raised before, and go where the
// rules put them at once (the toolkit's show raised w to the very top).
void X11WindowService::Restack(Window32& w)
{
    group.clear();
    Collect(AtBottom(w) ? GroupRoot(w) : w);
    for (Window xid : group)
        if (Window32* member = FindXid(xid))
            member->raised = ++raiseClock;
    PushOrder(true);
}

void X11WindowService::QueueOrder()
{
    if (!orderQueued)
        orderQueued = g_idle_add_full(G_PRIORITY_HIGH_IDLE, &X11WindowService::OnQueuedOrder, this, nullptr);
}

gboolean X11WindowService::OnQueuedOrder(gpointer data)
{
    auto* self = static_cast<X11WindowService*>(data);
    self->orderQueued = 0;
    self->PushOrder(false);
    return G_SOURCE_REMOVE;
}

// What the server reported, as the order's rules take it: the root's
// children bottom first; themed windows the server has not reported yet (made
// in this turn) on top, where it puts new and raised windows.
std::vector<StackWindow> X11WindowService::ServerOrder(Display* d)
{
    std::unordered_map<Window, const Window32*> themed;
    bool lowered = false;
    for (const auto& w : windows)
        if (w->xid && (gtk_widget_get_mapped(w->widget) || w->mappedFilled)) {
            themed.emplace(w->xid, w.get());
            lowered = lowered || AtBottom(*w);
        }
    const Window desktop = lowered ? Floor(d) : 0;
    std::vector<StackWindow> order;
    order.reserve(rootOrder.size() + 1);
    const auto addThemed = [&](const Window32& w) {
        StackWindow s;
        s.id = w.xid;
        s.role = StackRole::Themed;
        s.shown = s.overrideRedirect = true;
        s.kind = w.kind;
        const Window32* owner = Find(w.owner);
        s.owner = owner ? owner->xid : 0;
        s.lowered = AtBottom(w);
        s.raised = w.raised;
        order.push_back(s);
    };
    for (const RootChild& c : rootOrder) {
        if (auto it = themed.find(c.id); it != themed.end()) {
            addThemed(*it->second);
            themed.erase(it);
            continue;
        }
        StackWindow s;
        s.id = c.id;
        s.shown = c.mapped;
        s.overrideRedirect = c.overrideRedirect;
        if (c.id == desktop)
            s.role = StackRole::Desktop;
        for (const DialogWindow& dialog : dialogs)
            if (dialog.top == c.id) {
                s.role = StackRole::Dialog;
                s.shown = c.mapped && dialog.shown;
            }
        order.push_back(s);
    }
    for (const auto& w : windows)
        if (themed.count(w->xid))
            addThemed(*w);
    return order;
}

// Restacks the themed windows that stand where the rules do not want them;
// with forced, the windows of `group` are restacked wherever they stand.
void X11WindowService::PushOrder(bool forced)
{
    Display* d = x11::GetDisplay();
    if (!d || !rootKnown)
        return;
    if (forced)
        followingRestacks = 0;
    else if (followingRestacks >= kMaxFollowingRestacks)
        return; // a window manager that answers every restack with one of its own is left alone
    const std::vector<StackWindow> server = ServerOrder(d);
    const std::vector<uint64_t> wanted = WantedStackOrder(server);
    // The order of the windows that take part, as it is and as it is made.
    std::vector<uint64_t> now;
    std::unordered_set<uint64_t> movable;
    for (const StackWindow& w : server)
        if (TakesPart(w)) {
            now.push_back(w.id);
            if (w.role == StackRole::Themed)
                movable.insert(w.id);
        }
    const auto isMovable = [&](uint64_t id) { return movable.count(id) != 0; };
    // Past the last window that stays put, the windows go on top.
    size_t top = wanted.size();
    while (top > 0 && isMovable(wanted[top - 1]))
        --top;
    const auto below = [&](uint64_t id) -> uint64_t {
        auto it = std::find(now.begin(), now.end(), id);
        return it == now.begin() || it == now.end() ? 0 : *(it - 1);
    };
    const auto move = [&](uint64_t id, uint64_t above) { // above: 0 bottom, kOnTop top
        now.erase(std::find(now.begin(), now.end(), id));
        auto at = above == kOnTop ? now.end() : above == 0 ? now.begin() : std::find(now.begin(), now.end(), above) + 1;
        now.insert(at, id);
    };
    bool pushed = false, raising = false;
    x11::ErrorTrap trap; // a sibling may be gone already
    for (size_t i = 0; i < wanted.size(); ++i) {
        const Window id = static_cast<Window>(wanted[i]);
        if (!isMovable(id))
            continue;
        const bool mustMove = (forced && std::find(group.begin(), group.end(), id) != group.end()) ||
                              below(id) != (i ? wanted[i - 1] : 0);
        // Nothing that stays put is wanted above it: it goes on top, and so
        // does every window after it.
        if (i >= top) {
            if (raising || mustMove) {
                XRaiseWindow(d, id);
                move(id, kOnTop);
                raising = pushed = true;
            }
            continue;
        }
        if (!mustMove)
            continue;
        XWindowChanges changes{};
        if (i > 0) {
            changes.sibling = static_cast<Window>(wanted[i - 1]);
            changes.stack_mode = Above;
            XConfigureWindow(d, id, CWSibling | CWStackMode, &changes);
            move(id, wanted[i - 1]);
        } else if (!isMovable(wanted[1])) {
            changes.sibling = static_cast<Window>(wanted[1]);
            changes.stack_mode = Below;
            XConfigureWindow(d, id, CWSibling | CWStackMode, &changes);
            move(id, 0);
        } else {
            XLowerWindow(d, id);
            move(id, 0);
        }
        pushed = true;
    }
    if (!pushed) {
        followingRestacks = 0; // the server's order is the wanted one
        return;
    }
    if (!forced)
        ++followingRestacks;
    XFlush(d);
}

// ---- the desktop's own window ----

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

// A desktop window came or went: the lowered groups go back onto the (new) floor.
void X11WindowService::OnClientListChange()
{
    floorKnown = false;
    QueueOrder();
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

// w and the mapped windows it owns, owners first, into `group`.
void X11WindowService::Collect(Window32& w)
{
    if (std::find(group.begin(), group.end(), w.xid) != group.end())
        return;
    group.push_back(w.xid);
    for (auto& other : windows)
        if (other->owner == w.widget && other->xid && gtk_widget_get_mapped(other->widget))
            Collect(*other);
}

// The root's child that holds xid (itself, or a window manager's frame), asked of the server.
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

// ---- a helper program's windows ----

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
