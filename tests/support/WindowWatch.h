// What the X server does to one window, in the order it does it, seen from a
// connection of the test's own: maps and unmaps, property changes and what is
// drawn into the window (its damage).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyntest {

class WindowWatch {
public:
    explicit WindowWatch(unsigned long window);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    bool IsOk() const { return damage != 0; }
    // Everything the server did to the window up to now, in order: "map",
    // "unmap", "damage" or the name of the property that changed.
    std::vector<std::string> Events();
    // The value of a 32-bit cardinal property of the window now, -1 when it has none.
    long Cardinal(const std::string& property);
    // 0x00RRGGBB of what the window holds at (x, y) (its own picture under a compositor).
    uint32_t Pixel(int x, int y);

private:
    void* display;
    unsigned long xid;
    int damageBase = 0;
    unsigned long damage = 0;
    std::vector<std::string> events;
};

// The property MarkOnToolkitConnection changes.
inline const std::string MarkName = "ZYN_TEST_MARK";
// Changes MarkName on the window through the toolkit's own connection: once a
// watch sees it, the server has done what the toolkit asked before.
void MarkOnToolkitConnection(unsigned long window);
// The events after the first one named what (all of them when there is none).
std::vector<std::string> EventsAfter(const std::vector<std::string>& events, const std::string& what);

} // namespace zyntest
