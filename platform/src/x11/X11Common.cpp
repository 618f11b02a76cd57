/*
 * Reaches GDK's X11 side: the toolkit's Xlib connection and a widget's X window (null or 0 when
 * not on X11), the window scale clamped to at least 1, and an error trap popped once, with a sync
 * in Code() or ignored in the destructor.
 */
#include "X11Common.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace zplat::x11 {

Display* GetDisplay()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return nullptr;
    return GDK_DISPLAY_XDISPLAY(display);
}

int WindowScale()
{
    GdkScreen* screen = gdk_screen_get_default();
    GdkWindow* root = screen ? gdk_screen_get_root_window(screen) : nullptr;
    const int scale = root ? gdk_window_get_scale_factor(root) : 1;
    // Any scale below 1 becomes 1, so callers that divide device pixels by it never divide by
    // zero.
    return scale > 1 ? scale : 1;
}

Window GetWindow(void* widget)
{
    if (!widget || !GTK_IS_WIDGET(widget))
        return 0;
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(widget));
    if (!window || !GDK_IS_X11_WINDOW(window))
        return 0;
    return GDK_WINDOW_XID(window);
}

ErrorTrap::ErrorTrap()
{
    if (GdkDisplay* display = gdk_display_get_default())
        gdk_x11_display_error_trap_push(display);
}

ErrorTrap::~ErrorTrap()
{
    // Nobody asked for the code: the errors are dropped as they come, without
    // the round trip that waiting for them would cost.
    if (!popped)
        if (GdkDisplay* display = gdk_display_get_default())
            gdk_x11_display_error_trap_pop_ignored(display);
}

int ErrorTrap::Code()
{
    // Only the first call pops; later calls return the stored code, and the destructor then skips
    // its pop.
    if (!popped) {
        popped = true;
        if (GdkDisplay* display = gdk_display_get_default())
            code = gdk_x11_display_error_trap_pop(display);
    }
    return code;
}

} // namespace zplat::x11
