/*
 * Picks the primary monitor from a layout and keeps the table of change handlers, each under an id
 * from one counter; MonitorsChanged calls them in id order.
 */
#include "zplat/Monitors.h"

#include <map>
#include <utility>

namespace zplat {

namespace {

std::map<int, std::function<void()>>& Handlers()
{
    static std::map<int, std::function<void()>> handlers;
    return handlers;
}

} // namespace

MonitorRect PrimaryOf(const MonitorLayout& layout)
{
    const std::vector<MonitorRect>& all = layout.monitors;
    // The marked index wins when it is in range; otherwise the monitor holding the point (0, 0),
    // then the first one; an empty layout gives a default rect.
    if (layout.marked >= 0 && static_cast<size_t>(layout.marked) < all.size())
        return all[static_cast<size_t>(layout.marked)];
    for (const MonitorRect& m : all)
        if (m.Contains(0, 0))
            return m;
    return all.empty() ? MonitorRect() : all.front();
}

MonitorRect PrimaryMonitor() { return PrimaryOf(GetMonitorService().Layout()); }

std::vector<MonitorRect> Monitors() { return GetMonitorService().Layout().monitors; }

int OnMonitorsChanged(std::function<void()> handler)
{
    // Ids start at 1 and are not reused while the program runs.
    static int lastId = 0;
    GetMonitorService(); // the service watches from when it is made
    Handlers().emplace(++lastId, std::move(handler));
    return lastId;
}

void StopWatchingMonitors(int id) { Handlers().erase(id); }

void MonitorsChanged()
{
    // A handler may stop watching, its own or another's, as it runs.
    std::vector<int> ids;
    for (const auto& entry : Handlers())
        ids.push_back(entry.first);
    for (int id : ids) {
        const auto it = Handlers().find(id);
        if (it != Handlers().end()) {
            // Copied so the handler stays alive even if it erases its own entry while it runs.
            const std::function<void()> handler = it->second;
            handler();
        }
    }
}

} // namespace zplat
