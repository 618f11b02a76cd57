// Window life in the window service on X11: a toolkit window taken in (its
// visual, hints and handlers) and dropped, its realize, map, unmap and draw,
// and the filter that hands the server's events to each concern.
#include "X11WindowService.h"

#include "Backend.h"

#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>
#include <cairo-xlib.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <utility>

namespace zplat::x11 {

X11WindowService::~X11WindowService()
{
    while (!windows.empty())
        Forget(windows.back()->widget);
    if (filtering)
        gdk_window_remove_filter(nullptr, &X11WindowService::Filter, this);
    UnwatchRoot();
    if (mapHook)
        g_signal_remove_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), mapHook);
    if (unmapHook)
        g_signal_remove_emission_hook(g_signal_lookup("unmap-event", GTK_TYPE_WIDGET), unmapHook);
    if (orderQueued)
        g_source_remove(orderQueued);
    if (scaleHandler)
        g_signal_handler_disconnect(gdk_screen_get_default(), scaleHandler);
}

bool X11WindowService::Prepare(void* handle, WindowKind kind)
{
    if (!handle || !GTK_IS_WINDOW(handle) || Find(handle))
        return false;
    InstallHooks();
    auto w = std::make_unique<Window32>();
    w->widget = GTK_WIDGET(handle);
    w->kind = kind;
    w->scale = x11::WindowScale();
    GdkScreen* screen = gtk_widget_get_screen(w->widget);
    if (!gtk_widget_get_realized(w->widget)) {
        if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen))
            gtk_widget_set_visual(w->widget, rgba);
    }
    gtk_widget_set_app_paintable(w->widget, TRUE);
    // The draw handler paints the stored content in one operation, so
    // nothing flickers without GTK's offscreen copy; that copy is a
    // server pixmap the size of the exposed area, which for the
    // full-screen backdrop made the server fault in 8 MB on its first map.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_widget_set_double_buffered(w->widget, FALSE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    // GTK sizes a toplevel that is not resizable from its monitor's work
    // area on every show: two monitor lookups, four round trips each, that
    // wait behind the compositor's paint. No window manager sees these
    // windows and the program alone sizes them, so they are resizable for
    // GTK, without the toolkit's creation size as their smallest size.
    gtk_window_set_resizable(GTK_WINDOW(w->widget), TRUE);
    gtk_widget_set_size_request(w->widget, -1, -1);
    w->clipBounding = !IsComposited();
    // GTK's accessibility root adopts every toplevel it sees shown and
    // connects two handlers to it each time, kept until the window is
    // destroyed: about 2 KB more per open of the launcher. A themed window
    // holds only a picture, so it stays out of that tree.
    atk_object_set_role(gtk_widget_get_accessible(w->widget), ATK_ROLE_REDUNDANT_OBJECT);
    ApplyKindHints(*w);
    g_signal_connect_after(w->widget, "realize", G_CALLBACK(&X11WindowService::OnRealize), w.get());
    g_signal_connect_after(w->widget, "draw", G_CALLBACK(&X11WindowService::OnDraw), w.get());
    g_signal_connect_after(w->widget, "unmap", G_CALLBACK(&X11WindowService::OnUnmap), w.get());
    g_signal_connect_after(w->widget, "map", G_CALLBACK(&X11WindowService::OnMap), this);
    windows.push_back(std::move(w));
    if (gtk_widget_get_realized(windows.back()->widget))
        OnRealize(windows.back()->widget, windows.back().get());
    return true;
}

void X11WindowService::SetKind(void* handle, WindowKind kind)
{
    if (Window32* w = Find(handle)) {
        w->kind = kind;
        ApplyKindHints(*w);
    }
}

void X11WindowService::Forget(void* handle)
{
    auto it = std::find_if(windows.begin(), windows.end(), [handle](const auto& w) { return w->widget == handle; });
    if (it == windows.end())
        return;
    Window32& w = **it;
    g_signal_handlers_disconnect_by_data(w.widget, &w);
    g_signal_handlers_disconnect_by_func(w.widget, reinterpret_cast<gpointer>(&X11WindowService::OnMap), this);
    for (ImageBuffer& b : w.buffers)
        ReleaseImage(b);
    DropScreen(x11::GetDisplay(), w);
    if (w.gc)
        XFreeGC(x11::GetDisplay(), w.gc);
    for (auto& other : windows)
        if (other->owner == w.widget)
            other->owner = nullptr;
    windows.erase(it);
}

void X11WindowService::Ready(void* handle)
{
    Window32* w = Find(handle);
    if (!w || !w->xid || w->readied || w->alpha != 0 || gtk_widget_get_visible(w->widget))
        return;
    w->readied = true;
    // The show and hide are GTK's alone: the toolkit above would take the
    // map event, which comes after the hide, for a show of its own, so its
    // handlers of that event wait until it has come. At alpha 0 the window
    // takes no input and shows nothing, with or without a compositor.
    const guint mapEvent = g_signal_lookup("map-event", GTK_TYPE_WIDGET);
    const auto unblocked = static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_UNBLOCKED);
    while (const gulong id = g_signal_handler_find(w->widget, unblocked, mapEvent, 0, nullptr, nullptr, nullptr)) {
        g_signal_handler_block(w->widget, id);
        w->blockedForReady.push_back(id);
    }
    w->readyHandler = g_signal_connect(w->widget, "map-event", G_CALLBACK(&X11WindowService::OnReadyMapped), w);
    gtk_widget_show(w->widget);
    gtk_widget_hide(w->widget);
}

bool X11WindowService::IsMapped(void* handle) { return handle && gtk_widget_get_mapped(GTK_WIDGET(handle)); }

bool X11WindowService::MapFilled(void* handle)
{
    Window32* w = Find(handle);
    Display* d = x11::GetDisplay();
    if (!w || !d || !w->xid || !w->solid || gtk_widget_get_visible(w->widget) || gtk_widget_get_mapped(w->widget))
        return false;
    // GDK maps an override-redirect window with no background (the
    // server then copies what lies under it into the window, and the
    // colour comes with a clear after the map: a second full-window
    // damage, which a compositor shows one frame later). Mapped here
    // with the colour as its background, the server fills it as it maps,
    // as it does a bare client's window; the toolkit's show that follows
    // finds it mapped and maps nothing.
    if (w->geometryPending) {
        w->geometryPending = false;
        w->pendingMove = false;
        const WindowRect& r = w->applied;
        XMoveResizeWindow(d, w->xid, r.x, r.y, static_cast<unsigned>(r.width), static_cast<unsigned>(r.height));
    }
    XSetWindowBackground(d, w->xid, w->colour);
    w->mappedFilled = true;
    Restack(*w); // on top before it maps: no restack after its first frame
    XMapWindow(d, w->xid);
    w->contentOnScreen = true;
    XFlush(d);
    return true;
}

Window32* X11WindowService::Find(const void* handle)
{
    if (!handle)
        return nullptr;
    for (auto& w : windows)
        if (w->widget == handle)
            return w.get();
    return nullptr;
}

Window32* X11WindowService::FindXid(Window xid)
{
    for (auto& w : windows)
        if (w->xid == xid)
            return w.get();
    return nullptr;
}

void X11WindowService::ApplyKindHints(Window32& w)
{
    GtkWindow* window = GTK_WINDOW(w.widget);
    gtk_window_set_accept_focus(window, w.kind != WindowKind::NoActivate);
    gtk_window_set_focus_on_map(window, w.kind == WindowKind::App);
}

void X11WindowService::InstallHooks()
{
    if (!filtering) {
        gdk_window_add_filter(nullptr, &X11WindowService::Filter, this);
        filtering = true;
        // GDK asks on a window's first paint whether the window manager
        // syncs frames, and interns the hint's atom then: a round trip
        // that, on the launcher's first open, waits 2-5 ms behind the
        // compositor's paint. Asked once here, during the start.
        if (GdkScreen* screen = gdk_screen_get_default())
            gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_FRAME_DRAWN"));
        WatchCompositor();
        if (Display* d = x11::GetDisplay())
            WatchRoot(d);
        WatchScale();
    }
    if (!mapHook) {
        mapHook = g_signal_add_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), 0,
                                             &X11WindowService::OnAnyMap, this, nullptr);
        unmapHook = g_signal_add_emission_hook(g_signal_lookup("unmap-event", GTK_TYPE_WIDGET), 0,
                                               &X11WindowService::OnAnyUnmap, this, nullptr);
    }
}

void X11WindowService::OnRealize(GtkWidget* widget, gpointer data)
{
    auto* w = static_cast<Window32*>(data);
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    Display* d = x11::GetDisplay();
    if (!gdkWindow || !d)
        return;
    gdk_window_set_override_redirect(gdkWindow, TRUE);
    w->xid = x11::GetWindow(widget);
    if (!w->xid)
        return;
    // Nothing pushed yet: no input, and without a compositor nothing visible.
    XShapeCombineRectangles(d, w->xid, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    if (w->clipBounding)
        XShapeCombineRectangles(d, w->xid, ShapeBounding, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    if (w->alpha != 255)
        SetOpacity(d, *w);
}

gboolean X11WindowService::OnDraw(GtkWidget*, cairo_t* cr, gpointer data)
{
    auto* w = static_cast<Window32*>(data);
    if (std::exchange(w->paintedAtMap, false))
        return FALSE;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_surface_t* surface = nullptr;
    if (w->solid) {
        // cairo takes the colour unpremultiplied.
        const double a = (w->colour >> 24) / 255.0;
        const auto channel = [&](int shift) { return a > 0 ? ((w->colour >> shift) & 0xFF) / 255.0 / a : 0.0; };
        cairo_set_source_rgba(cr, channel(16), channel(8), channel(0), a);
    } else if (w->screen) {
        GdkWindow* gdkWindow = gtk_widget_get_window(w->widget);
        surface = cairo_xlib_surface_create(x11::GetDisplay(), w->screen,
                                            gdk_x11_visual_get_xvisual(gdk_window_get_visual(gdkWindow)),
                                            w->contentWidth, w->contentHeight);
    } else if (const XImage* image = w->Image(); image && w->contentWidth > 0) {
        surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image->data),
                                                      CAIRO_FORMAT_ARGB32, w->contentWidth, w->contentHeight,
                                                      image->bytes_per_line);
    } else {
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
    }
    if (surface) {
        // The content is in device pixels; GTK draws in the toolkit's.
        cairo_surface_set_device_scale(surface, w->scale, w->scale);
        cairo_set_source_surface(cr, surface, 0, 0);
    }
    cairo_paint(cr);
    cairo_restore(cr);
    // Now: cairo keeps a paint to the window in a shared-memory copy and writes it
    // out only when next flushed, which a resize does. Left alone, the next new
    // size showed this picture over the one put for it.
    cairo_surface_flush(cairo_get_target(cr));
    if (surface)
        cairo_surface_destroy(surface);
    return FALSE;
}

// The map event of Ready's show: the handlers before this one did not see it.
gboolean X11WindowService::OnReadyMapped(GtkWidget* widget, GdkEvent*, gpointer data)
{
    auto* w = static_cast<Window32*>(data);
    g_signal_handler_disconnect(widget, std::exchange(w->readyHandler, 0));
    for (gulong id : std::exchange(w->blockedForReady, {}))
        g_signal_handler_unblock(widget, id);
    return FALSE;
}

// The server drops the content of an unmapped window.
void X11WindowService::OnUnmap(GtkWidget*, gpointer data)
{
    auto* w = static_cast<Window32*>(data);
    w->contentOnScreen = false;
    w->paintedAtMap = false;
}

void X11WindowService::OnMap(GtkWidget* widget, gpointer data)
{
    auto* self = static_cast<X11WindowService*>(data);
    Window32* w = self->Find(widget);
    Display* d = x11::GetDisplay();
    if (!w || !d || !w->xid)
        return;
    if (w->geometryPending) {
        w->geometryPending = false;
        SendGeometry(d, *w, std::exchange(w->pendingMove, false));
    }
    // GDK sets its own (full) input shape when it shows a toplevel.
    w->shapeApplied = false;
    self->ApplyShape(d, *w);
    if (std::exchange(w->mappedFilled, false)) {
        // Filled and stacked as it mapped; GDK's show left it without
        // its background, which later exposures need. That show also
        // raised it to the very top, above a dialog it must stay below.
        XSetWindowBackground(d, w->xid, w->colour);
        if (self->AnyDialogShown())
            self->Restack(*w);
    } else {
        if (!w->contentOnScreen)
            ShowContent(d, *w);
        self->Restack(*w);
    }
    // GDK has the whole window repainted after every show, though a
    // compositor keeps what was put (or filled) as it mapped: the same
    // content once more, a full-window paint the compositor then composes
    // again while it composes the window's first frame.
    w->paintedAtMap = w->contentOnScreen && !w->clipBounding;
}

// A ConfigureNotify of a themed window reports the geometry given last, so
// the toolkit never takes a stale position from a queued event.
GdkFilterReturn X11WindowService::Filter(GdkXEvent* xevent, GdkEvent*, gpointer data)
{
    auto* self = static_cast<X11WindowService*>(data);
    auto* ev = static_cast<XEvent*>(xevent);
    if (self->fixesEventBase >= 0 && ev->type == self->fixesEventBase + XFixesSelectionNotify) {
        const auto* notify = reinterpret_cast<const XFixesSelectionNotifyEvent*>(ev);
        if (notify->selection == self->compositorAtom)
            self->OnCompositorChange(notify->subtype == XFixesSetSelectionOwnerNotify && notify->owner != None);
        return GDK_FILTER_CONTINUE;
    }
    if (self->OnRootEvent(*ev))
        return GDK_FILTER_REMOVE; // selected by the service, not by the toolkit
    if (ev->type == DestroyNotify)
        self->DialogDestroyed(ev->xdestroywindow.window);
    if (ev->type == CompletionType(ev->xany.display)) {
        self->OnCompletion(*reinterpret_cast<XShmCompletionEvent*>(ev));
        return GDK_FILTER_REMOVE;
    }
    if (ev->type == PropertyNotify && self->clientListAtom && ev->xproperty.atom == self->clientListAtom &&
        ev->xproperty.window == DefaultRootWindow(ev->xany.display))
        self->OnClientListChange();
    if ((ev->type == MapNotify || ev->type == UnmapNotify || ev->type == ConfigureNotify || ev->type == Expose) &&
        self->TakeMapExposure(*ev))
        return GDK_FILTER_REMOVE;
    if (ev->type != ConfigureNotify)
        return GDK_FILTER_CONTINUE;
    if (Window32* w = self->FindXid(ev->xconfigure.window)) {
        if (w->positionKnown) {
            ev->xconfigure.x = w->applied.x;
            ev->xconfigure.y = w->applied.y;
        }
        if (w->applied.width > 0) {
            ev->xconfigure.width = w->applied.width;
            ev->xconfigure.height = w->applied.height;
        }
    }
    return GDK_FILTER_CONTINUE;
}

// True for an exposure of a themed window's map whose content the
// service had put (or the server filled) as the window mapped: GTK would
// paint the same content again, a full-window paint that the compositor
// then composes once more while it composes the window's first frame (for
// the backdrop, the whole screen). The server sends a map's exposures
// right after its MapNotify; any later exposure is painted as ever. Only
// under a compositor, which keeps a window's content whatever covers or
// shapes it.
bool X11WindowService::TakeMapExposure(const XEvent& ev)
{
    Window32* w = FindXid(ev.xany.window);
    if (!w)
        return false;
    if (ev.type != Expose) {
        w->mapExposures = ev.type == MapNotify && w->contentOnScreen && !w->clipBounding;
        return false;
    }
    if (!w->mapExposures)
        return false;
    if (ev.xexpose.count == 0)
        w->mapExposures = false; // the last of them
    return true;
}

} // namespace zplat::x11

namespace zplat {

using Slot = Backend<WindowService, x11::X11WindowService>;

WindowService& GetWindowService() { return Slot::Get(); }
void SetWindowService(std::unique_ptr<WindowService> service) { Slot::Set(std::move(service)); }

} // namespace zplat
