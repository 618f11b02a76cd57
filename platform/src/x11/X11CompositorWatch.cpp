// The compositor watch of the window service on X11: the compositor's
// selection is followed by events, and every window is shaped or unshaped
// when the compositor ends or arrives.
#include "X11WindowService.h"

#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <string>

namespace zplat::x11 {

bool X11WindowService::IsComposited()
{
    if (compositorAtom)
        return composited;
    GdkScreen* screen = gdk_screen_get_default();
    return screen && gdk_screen_is_composited(screen);
}

// Follows the owner of the compositor's selection by events: set, or gone
// with its window or its connection. The toolkit follows the same
// selection on this connection, so its answer so far is the present one.
void X11WindowService::WatchCompositor()
{
    Display* d = x11::GetDisplay();
    GdkDisplay* display = gdk_display_get_default();
    GdkScreen* screen = gdk_screen_get_default();
    int errorBase = 0;
    if (!d || !display || !screen || !XFixesQueryExtension(d, &fixesEventBase, &errorBase))
        return;
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(d));
    compositorAtom = gdk_x11_get_xatom_by_name_for_display(display, name.c_str());
    XFixesSelectSelectionInput(d, DefaultRootWindow(d), compositorAtom,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
    composited = gdk_screen_is_composited(screen);
}

// The compositor came or went: every window is shaped for what the
// screen shows now, and its content shown again where it was cut away.
void X11WindowService::OnCompositorChange(bool now)
{
    Display* d = x11::GetDisplay();
    if (now == composited || !d)
        return;
    composited = now;
    for (auto& w : windows) {
        w->clipBounding = !now;
        if (!w->xid)
            continue;
        if (now)
            XShapeCombineMask(d, w->xid, ShapeBounding, 0, 0, None, ShapeSet);
        w->shapeApplied = false;
        ApplyShape(d, *w);
        w->contentOnScreen = false;
        if (gtk_widget_get_mapped(w->widget))
            ShowContent(d, *w);
    }
    XFlush(d);
}

} // namespace zplat::x11
