// Where the launcher puts its root menu and how dark its backdrop is, as the
// settings and the cursor decide.
#include <gtest/gtest.h>

#include "ConfigImpl.h"
#include "ConfigKeys.h"
#include "LaunchWindow.h"
#include "TestSupport.h"

namespace {

TEST(LaunchPlacement, TheCursorIsClampedIntoTheScreen)
{
    const wxRect hd(0, 0, 1920, 1080);
    const struct {
        wxPoint cursor;
        wxRect screen;
        wxPoint root;
    } cases[] = {
        {{10, 10}, hd, {300, 250}},      {{1900, 1000}, hd, {1420, 680}},
        {{800, 600}, hd, {800, 600}},    {{299, 249}, hd, {300, 250}},
        {{300, 250}, hd, {300, 250}},    {{1420, 680}, hd, {1420, 680}},
        {{1421, 681}, hd, {1420, 680}},  {{-50, 2000}, hd, {300, 680}},
        {{700, 700}, {0, 0, 1366, 768}, {700, 368}},
        // The screen is the primary monitor, counted from its own corner: a
        // primary right of a monitor at (0, 0), the cursor on either of them.
        {{2020, 600}, {1920, 0, 1920, 1080}, {2220, 600}},  {{3800, 1000}, {1920, 0, 1920, 1080}, {3340, 680}},
        {{100, 1000}, {1920, 0, 1920, 1080}, {2220, 680}},  {{2720, 700}, {1920, 0, 1920, 1080}, {2720, 680}},
        // A smaller monitor at (0, 0) beside the primary: its low cursor stays within the primary's reach.
        {{100, 700}, {1280, 0, 1920, 1080}, {1580, 680}},
        // A primary below another monitor, and the cursor above it.
        {{500, 100}, {320, 1080, 1366, 768}, {620, 1330}},  {{1650, 1800}, {320, 1080, 1366, 768}, {1186, 1448}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Launch::CursorPoint(c.cursor, c.screen), c.root) << c.cursor.x << "," << c.cursor.y;
}

TEST(LaunchPlacement, FixedPlacesCountFromTheScreensCorner)
{
    const struct {
        int type;
        wxRect screen;
        wxPoint point;
    } cases[] = {
        {1, {0, 0, 1366, 768}, {300, 250}},       {2, {0, 0, 1366, 768}, {533, 250}},
        {3, {0, 0, 1366, 768}, {866, 250}},       {1, {1920, 0, 1920, 1080}, {2220, 250}},
        {2, {1920, 0, 1920, 1080}, {2730, 250}},  {3, {1920, 0, 1920, 1080}, {3340, 250}},
        {1, {320, 1080, 1366, 768}, {620, 1330}}, {3, {-1280, -200, 1280, 1024}, {-500, 50}},
    };
    for (const auto& c : cases) {
        wxPoint point;
        EXPECT_TRUE(Launch::FixedPoint(c.type, c.screen, point));
        EXPECT_EQ(point, c.point) << c.type << " on " << c.screen.x << "," << c.screen.y;
    }
    wxPoint untouched(7, 7);
    EXPECT_FALSE(Launch::FixedPoint(0, wxRect(0, 0, 1920, 1080), untouched));
    EXPECT_FALSE(Launch::FixedPoint(4, wxRect(0, 0, 1920, 1080), untouched));
    EXPECT_EQ(untouched, wxPoint(7, 7));
}

// The monitors change while the program runs: a fixed place follows the new
// screen, the cursor's place waits for the next show.
TEST(LaunchPlacement, AFixedPlaceFollowsTheScreen)
{
    Launch::FollowScreen(wxRect(0, 0, 1920, 1080));
    ASSERT_TRUE(ApplyLaunchType(3));
    EXPECT_EQ(Launch::LaunchPoint, wxPoint(1420, 250));
    Launch::FollowScreen(wxRect(0, 0, 1024, 768));
    EXPECT_EQ(Launch::Screen(), wxRect(0, 0, 1024, 768));
    EXPECT_EQ(Launch::LaunchPoint, wxPoint(524, 250));
    Launch::FollowScreen(wxRect(1920, 0, 2560, 1440));
    EXPECT_EQ(Launch::LaunchPoint, wxPoint(3980, 250));
    EXPECT_EQ(Launch::LaunchMode, 3);

    ASSERT_TRUE(ApplyLaunchType(0));
    Launch::FollowScreen(wxRect(0, 0, 1920, 1080));
    EXPECT_EQ(Launch::LaunchPoint, wxPoint(3980, 250)) << "the cursor decides at the next show";
    EXPECT_EQ(Launch::LaunchMode, 0);
}

TEST(LaunchPlacement, LaunchTypesPickAFixedPlaceOrTheCursor)
{
    Launch::FollowScreen(wxRect(0, 0, 1366, 768));
    Launch::LaunchPoint = wxPoint(1, 2);
    const struct {
        int type;
        bool accepted;
        int mode;
        wxPoint point;
    } steps[] = {
        {1, true, 1, {300, 250}}, {2, true, 2, {533, 250}}, {3, true, 3, {866, 250}},
        {7, false, 3, {866, 250}}, {-1, false, 3, {866, 250}},
        {0, true, 0, {866, 250}}, // the cursor decides at the next show
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.type);
        EXPECT_EQ(ApplyLaunchType(s.type), s.accepted);
        EXPECT_EQ(Launch::LaunchMode, s.mode);
        EXPECT_EQ(Launch::LaunchPoint, s.point);
    }
}

TEST(LaunchPlacement, SettingsGiveTheBackdropTheLowEightBitsOfTheDensity)
{
    const zyntest::ScopedAppDir dir;
    Launch::FollowScreen(wxRect(0, 0, 1920, 1080));
    ConfigImpl* core = GetConfig(cfg::Core);
    const struct {
        long density; // 0: not stored
        long type;
        uint8_t alpha;
        int mode;
    } cases[] = {{0, 0, 150, 0}, {300, 2, 44, 2}, {256, 9, 0, 2}, {255, 3, 255, 3}, {-1, 0, 255, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.density);
        core->Clear();
        if (c.density)
            core->WriteLong(cfg::Appearance, cfg::BackgroundDensity, c.density);
        core->WriteLong(cfg::Appearance, cfg::LaunchType, c.type);
        LoadLaunchSettings();
        EXPECT_EQ(Launch::BackdropAlpha, c.alpha);
        EXPECT_EQ(Launch::LaunchMode, c.mode);
    }
    EXPECT_EQ(Launch::LaunchPoint, wxPoint(1420, 250));
}

} // namespace
