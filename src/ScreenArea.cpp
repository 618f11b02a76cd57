/*
 * Converts the platform layer's monitor rectangles to toolkit rectangles, for the primary monitor
 * or every monitor in zplat::Monitors() order.
 */
#include "ScreenArea.h"

#include "zplat/Monitors.h"

namespace {

wxRect ToRect(const zplat::MonitorRect& m) { return wxRect(m.x, m.y, m.width, m.height); }

} // namespace

wxRect PrimaryScreen() { return ToRect(zplat::PrimaryMonitor()); }

std::vector<wxRect> MonitorAreas()
{
    std::vector<wxRect> areas;
    for (const zplat::MonitorRect& m : zplat::Monitors())
        areas.push_back(ToRect(m));
    return areas;
}
