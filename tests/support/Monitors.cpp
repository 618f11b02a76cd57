/*
 * Reads the monitors RandR reports for a display, or parses them from a text layout, then picks
 * the program's screen from such a list and tests containment against it. Both sources keep their
 * own order, which PrimaryOf relies on for its last fallback.
 */
#include "Monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <regex>

namespace zyntest {

std::vector<Monitor> MonitorsOf(Display* d)
{
    std::vector<Monitor> monitors;
    int count = 0;
    // True asks for active monitors only; when none are reported, count stays 0.
    XRRMonitorInfo* list = XRRGetMonitors(d, DefaultRootWindow(d), True, &count);
    for (int i = 0; i < count; ++i)
        monitors.push_back({wxRect(list[i].x, list[i].y, list[i].width, list[i].height), list[i].primary != 0});
    if (list)
        XRRFreeMonitors(list);
    return monitors;
}

std::vector<Monitor> ParseLayout(const std::string& layout)
{
    std::vector<Monitor> monitors;
    // Each match is WxH+X+Y with an optional trailing star for primary: "800x600+1024+0*" gives a
    // primary area at 1024,0 of 800x600; text between matches is skipped.
    static const std::regex one(R"((\d+)x(\d+)\+(\d+)\+(\d+)(\*?))");
    for (std::sregex_iterator it(layout.begin(), layout.end(), one), end; it != end; ++it) {
        const std::smatch& m = *it;
        monitors.push_back({wxRect(std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[1]), std::stoi(m[2])), m[5] == "*"});
    }
    return monitors;
}

wxRect PrimaryOf(const std::vector<Monitor>& monitors)
{
    for (const Monitor& m : monitors)
        if (m.primary)
            return m.area;
    for (const Monitor& m : monitors)
        if (m.area.Contains(0, 0))
            return m.area;
    return monitors.empty() ? wxRect() : monitors.front().area;
}

bool WholeOnOneMonitor(const wxRect& r, const std::vector<Monitor>& monitors)
{
    for (const Monitor& m : monitors)
        if (!r.IsEmpty() && m.area.Contains(r))
            return true;
    return false;
}

std::string Describe(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
}

} // namespace zyntest
