// The program's screen: the primary monitor, whose top-left corner need not be
// (0, 0), and the other monitors beside it, in the toolkit's coordinates.
#pragma once

#include <vector>

#include <wx/gdicmn.h>

// The primary monitor, origin and size: what the windows call "the screen".
wxRect PrimaryScreen();
// Every monitor.
std::vector<wxRect> MonitorAreas();
