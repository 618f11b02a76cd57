// The monitors of the display, as the toolkit lists them, and the one the
// program calls "the screen": the primary monitor. The toolkit keeps its list
// current from the display's own notices, so reading it asks the display
// nothing; the one question these functions may ask (which output the display
// marks primary) is asked once after each change, never in an open's turn.
// Every monitor place the program uses comes through these few functions, in
// the toolkit's pixels (the device's divided by the desktop's scale), as the
// window service takes them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace zplat {

struct MonitorRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Contains(int px, int py) const { return px >= x && py >= y && px - x < width && py - y < height; }
    bool operator==(const MonitorRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const MonitorRect& o) const { return !(*this == o); }
};

// The monitors in the toolkit's order, and the one the display marks primary.
struct MonitorLayout {
    std::vector<MonitorRect> monitors;
    int marked = -1; // index into monitors; -1 when the display marks none
};

class MonitorService {
public:
    virtual ~MonitorService() = default;
    // The monitors as the toolkit knows them now.
    virtual MonitorLayout Layout() = 0;
};

// The service in use: the X11 one unless a test installed another. The X11 one
// tells MonitorsChanged() of every change the toolkit reports.
MonitorService& GetMonitorService();
// Installs service (owned); nullptr restores the X11 one.
void SetMonitorService(std::unique_ptr<MonitorService> service);

// The primary of a layout: the monitor the display marks primary; when it
// marks none, the one that holds the point (0, 0); else the first one listed.
// All zero when there is no monitor.
MonitorRect PrimaryOf(const MonitorLayout& layout);

// The primary monitor's rectangle, origin and size.
MonitorRect PrimaryMonitor();
// Every monitor, in the toolkit's order.
std::vector<MonitorRect> Monitors();

// Calls handler on the GUI thread after the monitors, their places or sizes or
// the primary changed; the id for StopWatchingMonitors.
int OnMonitorsChanged(std::function<void()> handler);
void StopWatchingMonitors(int id);
// Runs the handlers: called by a service when its monitors changed.
void MonitorsChanged();

} // namespace zplat
