// Which monitor is the screen, where a widget stands on the monitors there are,
// and who hears of a change, on the fake monitors.
#include <gtest/gtest.h>

#include "ConfigImpl.h"
#include "ConfigKeys.h"
#include "ScreenArea.h"
#include "TestSupport.h"
#include "ZynWidget.h"
#include "zplat/Monitors.h"

namespace {

using zplat::MonitorLayout;
using zplat::MonitorRect;

// Two 1920 by 1080 monitors side by side, Right starting where Left ends.
const MonitorRect Left{0, 0, 1920, 1080};
const MonitorRect Right{1920, 0, 1920, 1080};

TEST(MonitorLayout, ThePrimaryIsTheMarkedOneElseTheOneAtTheOriginElseTheFirst)
{
    const MonitorRect below{1920, 1080, 1280, 1024};
    const MonitorRect laptop{320, 1080, 1366, 768};
    const MonitorRect big{0, 0, 2048, 1080};
    // A mark beyond the list is treated as no mark and falls back to the monitor at (0, 0), and an
    // empty layout gives an empty rect.
    const struct {
        const char* name;
        MonitorLayout layout;
        MonitorRect primary;
    } cases[] = {
        {"marked left", {{Left, Right}, 0}, Left},
        {"marked right", {{Left, Right}, 1}, Right},
        {"none marked, the one at (0, 0) listed second", {{Right, Left}, -1}, Left},
        {"a laptop below a larger monitor, marked", {{big, laptop}, 1}, laptop},
        {"none at (0, 0): the first", {{below, laptop}, -1}, below},
        {"a mark beyond the list counts as none", {{Right, Left}, 5}, Left},
        {"one monitor away from (0, 0)", {{{400, 300, 1280, 720}}, -1}, {400, 300, 1280, 720}},
        {"no monitor", {{}, -1}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zplat::PrimaryOf(c.layout), c.primary) << c.name;
}

TEST(MonitorLayout, AWidgetStaysWholeOnAMonitorOrComesWholeOntoThePrimary)
{
    const wxSize bar(368, 84);
    const std::vector<wxRect> two = {wxRect(0, 0, 1920, 1080), wxRect(1920, 0, 1920, 1080)};
    const wxRect primary = two[1];
    // Worked cases for the 368 by 84 bar: at x 1800 it would cross the seam at 1920, so it moves
    // onto the primary at x 1920; y 1500 is clamped to 1080 - 84 = 996; x 4500 is clamped to 3840
    // - 368 = 3472.
    const struct {
        const char* name;
        long x, y;
        std::vector<wxRect> monitors;
        wxPoint at;
    } cases[] = {
        {"on the primary", 2500, 300, two, {2500, 300}},
        {"whole on the other monitor", 640, 200, two, {640, 200}},
        {"at the other monitor's last place", 1552, 996, two, {1552, 996}},
        {"across the seam", 1800, 500, two, {1920, 500}},
        {"below both", 2000, 1500, two, {2000, 996}},
        {"on a monitor no longer there", 4500, 600, two, {3472, 600}},
        {"left of every monitor", -900, -40, two, {1920, 0}},
        {"a monitor of the layout below the other", 700, 1300,
         {wxRect(0, 0, 1920, 1080), wxRect(1920, 1080, 1280, 1024)}, {1920, 1300}},
        {"whole on the lower monitor", 2000, 1200,
         {wxRect(0, 0, 1920, 1080), wxRect(1920, 1080, 1280, 1024)}, {2000, 1200}},
    };
    for (const auto& c : cases) {
        // In every case the primary is the second listed monitor; the layout with a lower monitor
        // supplies its own.
        const wxRect p = c.monitors.size() == 2 && c.monitors[1].y == 1080 ? c.monitors[1] : primary;
        EXPECT_EQ(WidgetWindow::OnMonitors(c.x, c.y, bar, c.monitors, p), c.at) << c.name;
    }
    // A window larger than the primary shows its top-left corner there.
    EXPECT_EQ(WidgetWindow::OnMonitors(3000, 900, wxSize(2000, 1200), two, primary), wxPoint(1920, 0));
    EXPECT_EQ(WidgetWindow::OnMonitors(0, 0, wxSize(2000, 1200), two, primary), wxPoint(1920, 0));
}

// The stored place is the user's: a widget shown on the primary for want of its
// monitor keeps it, and only a drag changes it. Without one stored, the place
// counts from the primary's corner.
TEST(MonitorLayout, TheStoredPlaceChangesOnlyByADrag)
{
    const zyntest::ScopedAppDir dir;
    zyntest::ScopedMonitors fake({{Left, Right}, 1});
    ConfigImpl* core = GetConfig(cfg::Core);
    // Clearing the core config starts with no stored place.
    core->Clear();

    WidgetPlace byDefault(cfg::HPPosX, cfg::HPPosY, wxPoint(640, 200));
    // With nothing stored, the default (640, 200) counts from the primary's corner: 1920 + 640 =
    // 2560.
    EXPECT_EQ(byDefault.Shown(wxSize(368, 84)), wxPoint(2560, 200));

    core->WriteLong(cfg::Plugin, cfg::MonitorPosX, 5000);
    core->WriteLong(cfg::Plugin, cfg::MonitorPosY, 400);
    WidgetPlace place(cfg::MonitorPosX, cfg::MonitorPosY, wxPoint(640, 480));
    // x 5000 is beyond both monitors, so the widget shows on the primary, clamped to 3840 - 64 =
    // 3776, while y 400 fits as it is.
    EXPECT_EQ(place.Shown(wxSize(64, 64)), wxPoint(3776, 400));
    // Storing after a fallback must still write the stored 5000, not the place shown.
    place.Store();
    EXPECT_EQ(core->ReadLong(cfg::Plugin, cfg::MonitorPosX, 0), 5000);
    EXPECT_EQ(core->ReadLong(cfg::Plugin, cfg::MonitorPosY, 0), 400);

    // Its monitor comes back: the widget with it.
    fake.Change({{Left, Right, {3840, 0, 1920, 1080}}, 1});
    EXPECT_EQ(place.Shown(wxSize(64, 64)), wxPoint(5000, 400));

    // Only Dragged replaces the stored place, and the next Store writes it.
    place.Dragged(wxPoint(100, 900));
    place.Store();
    EXPECT_EQ(core->ReadLong(cfg::Plugin, cfg::MonitorPosX, 0), 100);
    EXPECT_EQ(core->ReadLong(cfg::Plugin, cfg::MonitorPosY, 0), 900);
}

TEST(MonitorLayout, EveryWatcherHearsOfAChangeUntilItStops)
{
    zyntest::ScopedMonitors fake({{Left}, 0});
    EXPECT_EQ(PrimaryScreen(), wxRect(0, 0, 1920, 1080));
    int first = 0, second = 0;
    int secondId = 0;
    // Each registration returns an id that StopWatchingMonitors takes; the lambda reads secondId
    // by reference, so it sees the id assigned below.
    const int firstId = zplat::OnMonitorsChanged([&] {
        ++first;
        // A watcher that stops another while the change is told.
        zplat::StopWatchingMonitors(secondId);
    });
    secondId = zplat::OnMonitorsChanged([&] { ++second; });
    fake.Change({{Left, Right}, 1});
    EXPECT_EQ(first, 1);
    // The first watcher stops the second during the same notice, so the second never runs.
    EXPECT_EQ(second, 0);
    EXPECT_EQ(PrimaryScreen(), wxRect(1920, 0, 1920, 1080));
    EXPECT_EQ(MonitorAreas(), (std::vector<wxRect>{wxRect(0, 0, 1920, 1080), wxRect(1920, 0, 1920, 1080)}));
    zplat::StopWatchingMonitors(firstId);
    // Once the first has stopped too, a further change reaches no watcher.
    fake.Change({{Right}, -1});
    EXPECT_EQ(first, 1);
}

} // namespace
