// The monitors from GDK's list, which GDK keeps current from RandR's notices.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include "Backend.h"
#include "X11Common.h"
#include "zplat/Monitors.h"

namespace zplat {

namespace {

class X11Monitors : public MonitorService {
public:
    // Watches from the start when the toolkit has its display already, else from the first question.
    X11Monitors() { Watch(); }
    ~X11Monitors() override
    {
        if (screen && handler)
            g_signal_handler_disconnect(screen, handler);
    }

    MonitorLayout Layout() override
    {
        MonitorLayout layout;
        GdkDisplay* display = gdk_display_get_default();
        if (!display)
            return layout;
        Watch();
        const XID primary = PrimaryOutput();
        const int count = gdk_display_get_n_monitors(display);
        for (int i = 0; i < count; ++i) {
            GdkMonitor* monitor = gdk_display_get_monitor(display, i);
            if (!monitor)
                continue;
            GdkRectangle r;
            gdk_monitor_get_geometry(monitor, &r);
            if (primary != None && GDK_IS_X11_MONITOR(monitor) && gdk_x11_monitor_get_output(monitor) == primary)
                layout.marked = static_cast<int>(layout.monitors.size());
            layout.monitors.push_back({r.x, r.y, r.width, r.height});
        }
        return layout;
    }

private:
    // GDK tells its screen's "monitors-changed" after it read RandR's new state.
    void Watch()
    {
        if (screen)
            return;
        screen = gdk_screen_get_default();
        if (screen)
            handler = g_signal_connect(screen, "monitors-changed", G_CALLBACK(&X11Monitors::OnChanged), this);
    }

    static void OnChanged(GdkScreen*, gpointer self)
    {
        static_cast<X11Monitors*>(self)->primaryKnown = false;
        MonitorsChanged();
    }

    // GDK takes the first output for its primary when RandR marks none, so the
    // mark is asked of the display itself: once, and again after each change.
    XID PrimaryOutput()
    {
        if (primaryKnown)
            return primaryOutput;
        primaryKnown = true;
        primaryOutput = None;
        Display* d = x11::GetDisplay();
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        if (!d || !XRRQueryExtension(d, &eventBase, &errorBase) || !XRRQueryVersion(d, &major, &minor) ||
            (major == 1 && minor < 3))
            return primaryOutput;
        primaryOutput = XRRGetOutputPrimary(d, DefaultRootWindow(d));
        return primaryOutput;
    }

    GdkScreen* screen = nullptr;
    gulong handler = 0;
    bool primaryKnown = false;
    XID primaryOutput = None;
};

using Slot = Backend<MonitorService, X11Monitors>;

} // namespace

MonitorService& GetMonitorService() { return Slot::Get(); }
void SetMonitorService(std::unique_ptr<MonitorService> service) { Slot::Set(std::move(service)); }

} // namespace zplat
