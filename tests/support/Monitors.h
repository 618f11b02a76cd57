// What an X server's RandR says of its monitors, read from outside for the
// tests, and the rule by which the program takes one of them as its screen.
#pragma once

#include <string>
#include <vector>

#include <wx/gdicmn.h>

typedef struct _XDisplay Display;

namespace zyntest {

// One monitor as RandR lists it.
struct Monitor {
    wxRect area;
    bool primary = false;
    bool operator==(const Monitor& o) const { return area == o.area && primary == o.primary; }
};
// The display's active monitors in RandR's order.
std::vector<Monitor> MonitorsOf(Display* d);
// The monitors of a layout of scripts/monitors.sh.
std::vector<Monitor> ParseLayout(const std::string& layout);
// The screen of the program: the monitor marked primary; when none is, the one
// at (0, 0); else the first.
wxRect PrimaryOf(const std::vector<Monitor>& monitors);
// Whether r stands whole inside one of the monitors.
bool WholeOnOneMonitor(const wxRect& r, const std::vector<Monitor>& monitors);
// "x,y WxH" for a failure's message.
std::string Describe(const wxRect& r);

} // namespace zyntest
