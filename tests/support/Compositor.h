// A compositor on a test's own display, as the session starts it (picom), and
// the desktop it finds there.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <wx/gdicmn.h>

namespace zyntest {

class Compositor {
public:
    // Starts picom on display; d is the test's connection to it.
    Compositor(const std::string& display, Display* d);
    ~Compositor() { Kill(); }
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // Whether it holds the compositing manager's selection (it composites).
    bool Owns() const;
    // Ends it as a crash would: its connection closes with nothing put right.
    void Kill();

private:
    Display* d;
    Atom selection;
    pid_t pid = -1;
};

// rgb (0x00RRGGBB) as black at opacity alpha laid over it shows it.
uint32_t Darkened(uint32_t rgb, int alpha);

// The desktop in one colour, and areas of it in colours of their own, as the
// server paints it and as a compositor finds it.
void PaintDesktop(Display* d, uint32_t colour, const std::vector<std::pair<wxRect, uint32_t>>& areas = {});

} // namespace zyntest
