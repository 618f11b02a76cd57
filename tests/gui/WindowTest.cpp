// Themed windows on a real X server: what the screen shows, where clicks go,
// stacking, and the frame rules of the object base.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <X11/Xlib.h>

#include "Picture.h"
#include "ScreenProbe.h"
#include "TestSupport.h"
#include "WindowWatch.h"
#include "WinFX.h"
#include "XClient.h"
#include "ZynObject.h"
#include "zplat/FakeWindowService.h"
#include "zplat/Windows.h"

using zyntest::NearRgb;
using zyntest::PumpUntil;
using zyntest::WindowWatch;

namespace {

// A themed window whose picture the test pushes.
class TestObject : public ZynObject {
public:
    explicit TestObject(wxWindow* parent = nullptr, const wxPoint& pos = wxPoint(0, 0), const wxSize& size = wxSize(0, 0))
        : ZynObject(parent, "test", pos, size)
    {
    }
    ObjectDC& DC() { return objectDC; }
    AnimationFrame& Frame() { return frame; }
    bool PushAt(const Picture& picture, const wxPoint& at)
    {
        objectDC.pos = at;
        objectDC.size = picture.GetSize();
        return objectDC.Update(picture, true);
    }
};

// A class with a point of its own, shared by all its windows.
class PanelLike : public ZynObject {
public:
    PanelLike() : ZynObject(nullptr, "panel", wxPoint(0, 0), wxSize(0, 0)) {}
    const wxPoint& GetOffset() const override { return offset; }
    static wxPoint offset;
};
wxPoint PanelLike::offset(-270, -215);

class Windows : public testing::Test {
protected:
    void TearDown() override
    {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            delete *it;
        made.clear();
        zyntest::SyncToolkit(); // the server has forgotten the windows
    }

    template <class T, class... Args>
    T* Make(Args&&... args)
    {
        T* w = new T(std::forward<Args>(args)...);
        made.push_back(w);
        return w;
    }

    // A 40 x 40 window whose picture is red at alpha 128 on its left half and
    // clear on its right half, shown.
    TestObject* HalfRed(const wxPoint& at)
    {
        Picture picture(40, 40, 0);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 20; ++x)
                picture.Row(y)[x] = 0x80800000; // premultiplied
        TestObject* w = Make<TestObject>();
        EXPECT_TRUE(w->PushAt(picture, at));
        w->Show();
        return w;
    }

    // An opaque square, shown.
    TestObject* Square(const wxPoint& at, int side, uint32_t argb)
    {
        TestObject* w = Make<TestObject>();
        EXPECT_TRUE(w->PushAt(Picture(side, side, argb), at));
        w->Show();
        return w;
    }

    // A hidden 50 x 30 window at alpha 0 at (600, 400), readied for its first
    // show; shows counts the shows the toolkit reports for it.
    TestObject* Readied(int& shows)
    {
        TestObject* w = Make<TestObject>();
        w->Bind(wxEVT_SHOW, [&shows](wxShowEvent& event) {
            shows += event.IsShown();
            event.Skip();
        });
        w->DC().SetAlpha(0);
        EXPECT_TRUE(w->PushAt(Picture(50, 30, 0xFF40C080), wxPoint(600, 400)));
        w->Ready();
        zyntest::SyncToolkit(); // the server's events of that show are in
        return w;
    }

    bool Shows(int x, int y, uint32_t rgb)
    {
        return PumpUntil([&] { return NearRgb(probe.Pixel(x, y), rgb); });
    }

    // Until the toolkit has taken in the map of w: its map event, when it
    // comes only after a hide, shows the window as shown again (to wx) while
    // it stays unmapped. The server sent the event before the probe sees the
    // window on screen, so the events pending then include it.
    void MapTakenIn(const wxWindow* w)
    {
        ASSERT_TRUE(PumpUntil([&] { return probe.IsOnScreen(w); }));
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
    }

    zyntest::ScreenProbe probe;
    std::vector<wxWindow*> made;
};

// The frame an animator reads as a new object's start holds its place, its size and full alpha,
// and handed on (as an animator hands its steps) it takes another window all the way there.
TEST_F(Windows, NewObjectsFrameHoldsItsPlaceItsSizeAndFullAlphaAndCarriesThemAll)
{
    TestObject* w = Make<TestObject>(nullptr, wxPoint(10, 20), wxSize(30, 40));
    const AnimationFrame* f = w->GetFrame();
    EXPECT_EQ(f->alpha, 255);
    EXPECT_EQ(f->x, 10);
    EXPECT_EQ(f->y, 20);
    EXPECT_EQ(f->width, 30);
    EXPECT_EQ(f->height, 40);
    EXPECT_FALSE(w->IsShown());

    TestObject* other = Square(wxPoint(100, 100), 20, 0xFF808080);
    AnimationFrame handed = *f;
    other->ApplyFrame(handed);
    EXPECT_EQ(other->GetRect(), wxRect(10, 20, 30, 40));
    int x, y, width, height;
    ASSERT_TRUE(probe.Geometry(other, x, y, width, height));
    EXPECT_EQ(wxRect(x, y, width, height), wxRect(10, 20, 30, 40));
}

TEST_F(Windows, ApplyFrameMovesAndSizesByEitherBit)
{
    struct Case {
        uint32_t flags;
        wxRect expected;
    } cases[] = {
        {0x02, {150, 160, 20, 20}}, {0x04, {150, 160, 20, 20}}, {0x08, {100, 100, 70, 80}},
        {0x10, {100, 100, 70, 80}}, {0x20, {100, 100, 20, 20}}, {0x1E, {150, 160, 70, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        TestObject* w = Square(wxPoint(100, 100), 20, 0xFF808080);
        int moves = 0;
        w->Bind(wxEVT_MOVE, [&](wxMoveEvent& e) { ++moves; e.Skip(); });
        AnimationFrame f;
        f.x = 150;
        f.y = 160;
        f.width = 70;
        f.height = 80;
        f.alpha = 0;
        f.flags = c.flags;
        w->ApplyFrame(f);
        // Read back at once: the toolkit, the move report and the X server agree.
        EXPECT_EQ(w->GetRect(), c.expected);
        EXPECT_EQ(moves, c.expected.GetPosition() != wxPoint(100, 100) ? 1 : 0);
        int x, y, width, height;
        ASSERT_TRUE(probe.Geometry(w, x, y, width, height));
        EXPECT_EQ(wxRect(x, y, width, height), c.expected);
        EXPECT_EQ(w->Frame().alpha, 255);
    }
}

// Configure events queued by earlier moves never take the window back.
TEST_F(Windows, QueuedMovesNeverGoBack)
{
    TestObject* w = Square(wxPoint(100, 100), 20, 0xFF808080);
    ASSERT_TRUE(PumpUntil([&] { return probe.TopLevelOf(w) != 0; }));
    std::vector<wxPoint> reported;
    w->Bind(wxEVT_MOVE, [&](wxMoveEvent& e) { reported.push_back(e.GetPosition()); });
    for (int i = 1; i <= 10; ++i)
        w->Move(100 + 10 * i, 100 + 5 * i);
    const size_t synchronous = reported.size();
    zyntest::SyncToolkit(); // every configure event the moves caused has been handled
    EXPECT_EQ(synchronous, 10u);
    for (size_t i = synchronous; i < reported.size(); ++i)
        EXPECT_EQ(reported[i], wxPoint(200, 150));
    EXPECT_EQ(w->GetPosition(), wxPoint(200, 150));
}

TEST_F(Windows, AnimationEndHidesOnlyAtAlphaZero)
{
    TestObject* w = Square(wxPoint(50, 50), 10, 0xFFFFFFFF);
    w->Frame().alpha = 1;
    w->OnAnimationEnd();
    EXPECT_TRUE(w->IsShown());
    w->Frame().alpha = 0;
    w->OnAnimationEnd();
    EXPECT_FALSE(w->IsShown());
}

TEST_F(Windows, ClassPointsAreSharedByAllWindowsOfAClass)
{
    PanelLike* a = Make<PanelLike>();
    PanelLike* b = Make<PanelLike>();
    TestObject* plain = Make<TestObject>();
    EXPECT_EQ(&a->GetOffset(), &b->GetOffset());
    PanelLike::offset = wxPoint(-100, -50);
    EXPECT_EQ(b->GetOffset(), wxPoint(-100, -50));
    EXPECT_EQ(plain->GetOffset(), wxPoint(0, 0));
    EXPECT_EQ(plain->GetMargin(), wxPoint(0, 0));
    EXPECT_EQ(&plain->GetMargin(), &Make<TestObject>()->GetMargin());
}

TEST_F(Windows, PushRefusesPicturesSmallerThanTheSize)
{
    TestObject* w = Make<TestObject>();
    w->DC().size = wxSize(20, 20);
    EXPECT_FALSE(w->DC().Update(Picture(10, 10, 0xFFFFFFFF), false));
    EXPECT_FALSE(w->DC().Update(Picture(), false));
    EXPECT_FALSE(w->DC().UpdateAlpha()); // nothing pushed yet
}

TEST_F(Windows, TranslucentPixelsBlendOverWhatIsBelow)
{
    if (!zplat::GetWindowService().IsComposited())
        GTEST_SKIP() << "needs a compositor";
    TestObject* below = Square(wxPoint(200, 200), 100, 0xFF204080);
    TestObject* above = HalfRed(wxPoint(220, 220));
    // src + dst * (255 - 128) / 255
    EXPECT_TRUE(Shows(225, 230, 0x901F3F)) << std::hex << probe.Pixel(225, 230);
    EXPECT_TRUE(Shows(250, 230, 0x204080)) << std::hex << probe.Pixel(250, 230);

    // The constant alpha fades the whole window without a new picture.
    ASSERT_TRUE(above->PushAt(Picture(40, 40, 0xFF00FF00), wxPoint(220, 220)));
    above->DC().SetAlpha(128);
    ASSERT_TRUE(above->DC().UpdateAlpha());
    EXPECT_TRUE(Shows(240, 240, 0x109F40)) << std::hex << probe.Pixel(240, 240);
    above->DC().SetAlpha(0);
    ASSERT_TRUE(above->DC().UpdateAlpha());
    EXPECT_TRUE(Shows(240, 240, 0x204080)) << std::hex << probe.Pixel(240, 240);
    (void)below;
}

TEST_F(Windows, WithoutCompositorPicturesShowOpaqueAndClear)
{
    if (zplat::GetWindowService().IsComposited())
        GTEST_SKIP() << "runs without a compositor";
    Square(wxPoint(200, 200), 100, 0xFF204080);
    TestObject* above = HalfRed(wxPoint(220, 220));
    EXPECT_TRUE(Shows(225, 230, 0x800000)) << std::hex << probe.Pixel(225, 230);
    EXPECT_TRUE(Shows(250, 230, 0x204080)) << std::hex << probe.Pixel(250, 230);
    // A window at constant alpha 0 is not drawn at all.
    above->DC().SetAlpha(0);
    ASSERT_TRUE(above->DC().UpdateAlpha());
    EXPECT_TRUE(Shows(225, 230, 0x204080)) << std::hex << probe.Pixel(225, 230);
}

TEST_F(Windows, ClicksPassThroughTransparentPixels)
{
    TestObject* below = Square(wxPoint(200, 400), 100, 0xFF204080);
    TestObject* above = HalfRed(wxPoint(220, 420));
    int belowClicks = 0, aboveClicks = 0;
    below->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { ++belowClicks; });
    above->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { ++aboveClicks; });
    ASSERT_TRUE(PumpUntil([&] { return probe.IsAbove(above, below); }));

    probe.Click(250, 430); // transparent pixel of the upper window
    EXPECT_TRUE(PumpUntil([&] { return belowClicks == 1; }));
    probe.Click(225, 430); // translucent pixel
    EXPECT_TRUE(PumpUntil([&] { return aboveClicks == 1; }));
    EXPECT_EQ(belowClicks, 1);

    // At constant alpha 0 the whole window lets clicks through.
    above->DC().SetAlpha(0);
    ASSERT_TRUE(above->DC().UpdateAlpha());
    probe.Click(225, 430);
    EXPECT_TRUE(PumpUntil([&] { return belowClicks == 2; }));
    EXPECT_EQ(aboveClicks, 1);
}

TEST_F(Windows, OwnedWindowStaysAboveItsOwner)
{
    enum How { RaiseOwner, ShowOwnerLater };
    for (How how : {RaiseOwner, ShowOwnerLater}) {
        SCOPED_TRACE(how);
        TestObject* owner = Make<TestObject>();
        TestObject* owned = Make<TestObject>();
        ASSERT_TRUE(owner->PushAt(Picture(60, 60, 0xFF0000FF), wxPoint(400, 200)));
        ASSERT_TRUE(owned->PushAt(Picture(60, 60, 0xFFFFFF00), wxPoint(420, 220)));
        EXPECT_TRUE(owned->SetOwner(owner));
        EXPECT_FALSE(owner->SetOwner(owned)); // no loops
        if (how == RaiseOwner) {
            owner->Show();
            owned->Show();
            ASSERT_TRUE(PumpUntil([&] { return probe.IsAbove(owned, owner); }));
            owner->Raise();
        } else {
            owned->Show();
            ASSERT_TRUE(PumpUntil([&] { return probe.TopLevelOf(owned) != 0; }));
            owner->Show(); // mapped last, so raised on top by the toolkit
        }
        EXPECT_TRUE(Shows(440, 240, 0xFFFF00)) << std::hex << probe.Pixel(440, 240);
        EXPECT_TRUE(probe.IsAbove(owned, owner));
        delete owned;
        delete owner;
        made.clear();
    }
}

// A window that takes an owner goes above it; the owner stays below the windows
// shown after it (a notice owned by the backdrop must not lift the backdrop over the menus).
TEST_F(Windows, TakingAnOwnerLeavesTheOwnerWhereItStands)
{
    TestObject* owner = Square(wxPoint(400, 500), 60, 0xFF0000FF);
    ASSERT_TRUE(PumpUntil([&] { return probe.TopLevelOf(owner) != 0; }));
    TestObject* later = Square(wxPoint(420, 520), 60, 0xFF00FF00);
    ASSERT_TRUE(PumpUntil([&] { return probe.IsAbove(later, owner); }));
    TestObject* owned = Square(wxPoint(390, 490), 20, 0xFFFFFF00);
    ASSERT_TRUE(PumpUntil([&] { return probe.IsAbove(owned, later); }));
    later->Raise();
    ASSERT_TRUE(PumpUntil([&] { return probe.IsAbove(later, owned); }));

    EXPECT_TRUE(owned->SetOwner(owner));
    EXPECT_TRUE(PumpUntil([&] { return probe.IsAbove(owned, later); }));
    EXPECT_TRUE(probe.IsAbove(later, owner));
    EXPECT_TRUE(Shows(440, 540, 0x00FF00)) << std::hex << probe.Pixel(440, 540);
}

TEST_F(Windows, ThemedWindowsStayAboveOtherApplications)
{
    TestObject* w = Square(wxPoint(600, 600), 50, 0xFF00FFFF);
    ASSERT_TRUE(PumpUntil([&] { return probe.TopLevelOf(w) != 0; }));
    const unsigned long other = probe.MapForeignWindow(580, 580, 100, 100); // the newest managed window
    EXPECT_TRUE(PumpUntil([&] { return probe.IsAboveWindow(w, other); }));
    EXPECT_TRUE(Shows(625, 625, 0x00FFFF));
}

// An invisible owner window takes no clicks: they reach the window below.
TEST_F(Windows, EmptyObjectShowsNothingAndTakesNoClicks)
{
    TestObject* below = Square(wxPoint(0, 0), 20, 0xFF336699);
    int clicks = 0;
    below->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { ++clicks; });
    EmptyObject* empty = Make<EmptyObject>(nullptr);
    empty->Show();
    ASSERT_TRUE(PumpUntil([&] { return probe.IsAbove(empty, below); }));
    EXPECT_TRUE(Shows(0, 0, 0x336699));
    probe.Click(0, 0);
    EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }));
}

TEST_F(Windows, StaticObjectShowsItsPictureWhereItStands)
{
    StaticObject* s = Make<StaticObject>(nullptr, "static", wxPoint(700, 300), Picture(30, 20, 0xFF80FF00));
    s->Show();
    EXPECT_EQ(s->GetRect(), wxRect(700, 300, 30, 20));
    EXPECT_TRUE(Shows(710, 310, 0x80FF00));
    s->Move(750, 320);
    s->SetBitmap("renamed", Picture(10, 10, 0xFFFF0080));
    EXPECT_EQ(s->GetName(), "renamed");
    EXPECT_EQ(s->GetRect(), wxRect(750, 320, 10, 10));
    EXPECT_TRUE(Shows(755, 325, 0xFF0080));
    s->Hide(); // a hidden window keeps its picture
    ASSERT_TRUE(PumpUntil([&] { return probe.TopLevelOf(s) == 0 || !NearRgb(probe.Pixel(755, 325), 0xFF0080); }));
    s->Show();
    EXPECT_TRUE(Shows(755, 325, 0xFF0080));
    s->SetBitmap("again", Picture()); // only the name changes
    EXPECT_EQ(s->GetName(), "again");
    EXPECT_EQ(s->GetRect(), wxRect(750, 320, 10, 10));
}

// One colour held without a picture: shown on every map, over exposures, until a picture replaces it.
TEST_F(Windows, ASolidColourShowsWhereverThePictureWould)
{
    TestObject* w = Make<TestObject>();
    w->DC().pos = wxPoint(300, 500);
    w->DC().size = wxSize(60, 40);
    ASSERT_TRUE(w->DC().UpdateSolid(0xFF3060C0, true)); // while hidden
    EXPECT_EQ(w->GetRect(), wxRect(300, 500, 60, 40));
    w->Show();
    EXPECT_TRUE(Shows(330, 520, 0x3060C0)) << std::hex << probe.Pixel(330, 520);
    MapTakenIn(w);
    w->Hide();
    ASSERT_TRUE(PumpUntil([&] { return !NearRgb(probe.Pixel(330, 520), 0x3060C0); }));
    w->Show();
    EXPECT_TRUE(Shows(330, 520, 0x3060C0)) << std::hex << probe.Pixel(330, 520);
    // A window over it and gone again.
    TestObject* cover = Square(wxPoint(310, 505), 30, 0xFF10F010);
    EXPECT_TRUE(Shows(320, 515, 0x10F010));
    cover->Hide();
    EXPECT_TRUE(Shows(320, 515, 0x3060C0)) << std::hex << probe.Pixel(320, 515);
    // It takes clicks all over.
    int clicks = 0;
    w->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { ++clicks; });
    probe.Click(355, 535);
    EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }));
    // A picture takes its place, also after the next map.
    ASSERT_TRUE(w->PushAt(Picture(60, 40, 0xFFC03060), wxPoint(300, 500)));
    EXPECT_TRUE(Shows(330, 520, 0xC03060)) << std::hex << probe.Pixel(330, 520);
    MapTakenIn(w);
    w->Hide();
    ASSERT_TRUE(PumpUntil([&] { return !NearRgb(probe.Pixel(330, 520), 0xC03060); }));
    w->Show();
    EXPECT_TRUE(Shows(330, 520, 0xC03060)) << std::hex << probe.Pixel(330, 520);
}

// A hidden window of one colour, mapped by the window service ahead of the
// toolkit's show, is filled by the server as it maps (as a bare client's
// window is), above what is shown and with the opacity it was given while
// hidden: a compositor's first frame of it shows it whole. The toolkit's
// show that follows maps nothing again and, under a compositor (which keeps
// what the server filled), paints nothing again either.
TEST_F(Windows, AWindowOfOneColourMapsFilledAheadOfTheToolkitsShow)
{
    TestObject* below = Square(wxPoint(320, 510), 20, 0xFF10F010);
    EXPECT_TRUE(Shows(330, 520, 0x10F010));
    TestObject* w = Make<TestObject>();
    w->DC().pos = wxPoint(300, 500);
    w->DC().size = wxSize(60, 40);
    w->DC().SetAlpha(0);
    ASSERT_TRUE(w->DC().UpdateSolid(0xFF3060C0, true));
    w->DC().SetAlpha(255);
    ASSERT_TRUE(w->DC().UpdateAlpha());
    const unsigned long xid = probe.TopLevelOf(w);
    WindowWatch watch(xid);
    ASSERT_TRUE(watch.IsOk());

    ASSERT_TRUE(w->DC().MapFilled());
    // What the map alone gave it, before the toolkit takes in any event of it.
    XSync(wxGetX11Display(), False);
    EXPECT_TRUE(NearRgb(watch.Pixel(30, 20), 0x3060C0)) << std::hex << watch.Pixel(30, 20);
    zyntest::MarkOnToolkitConnection(xid);
    w->Show();
    EXPECT_TRUE(Shows(330, 520, 0x3060C0)) << std::hex << probe.Pixel(330, 520);
    MapTakenIn(w);
    EXPECT_TRUE(probe.IsAbove(w, below));
    const std::vector<std::string> events = watch.Events();
    const auto at = [&](const std::string& what) { return std::find(events.begin(), events.end(), what) - events.begin(); };
    // Filled as it maps: what the server drew there came before anything the toolkit asked after.
    EXPECT_LT(at("map"), at("damage")) << testing::PrintToString(events);
    EXPECT_LT(at("damage"), at(zyntest::MarkName)) << testing::PrintToString(events);
    const std::vector<std::string> later = zyntest::EventsAfter(events, zyntest::MarkName);
    EXPECT_EQ(std::count(later.begin(), later.end(), "map"), 0) << testing::PrintToString(events);
    EXPECT_EQ(std::count(later.begin(), later.end(), "_NET_WM_WINDOW_OPACITY"), 0) << testing::PrintToString(events);
    if (zplat::GetWindowService().IsComposited()) {
        EXPECT_EQ(std::count(later.begin(), later.end(), "damage"), 0) << testing::PrintToString(events);
    }

    // Shown, it is not mapped again; hidden, it maps filled once more.
    EXPECT_FALSE(w->DC().MapFilled());
    w->Hide();
    ASSERT_TRUE(PumpUntil([&] { return !probe.IsOnScreen(w); }));
    EXPECT_TRUE(w->DC().MapFilled());
    w->Show();
    EXPECT_TRUE(Shows(330, 520, 0x3060C0)) << std::hex << probe.Pixel(330, 520);

    // A window that holds a picture maps with the toolkit's show alone.
    TestObject* picture = Make<TestObject>();
    picture->DC().SetAlpha(255);
    ASSERT_TRUE(picture->PushAt(Picture(20, 20, 0xFFC03060), wxPoint(500, 500)));
    EXPECT_FALSE(picture->DC().MapFilled());
    zyntest::SyncToolkit();
    EXPECT_FALSE(probe.IsOnScreen(picture));
}

// Readied, a hidden window at alpha 0 has had the toolkit's first show unseen:
// it stays hidden, for the toolkit too, and its first show is as any later one.
TEST_F(Windows, AReadiedWindowStaysHiddenUntilItsFirstShow)
{
    int shows = 0;
    TestObject* w = Readied(shows);
    EXPECT_FALSE(w->IsShown());
    EXPECT_EQ(shows, 0);
    EXPECT_FALSE(probe.IsOnScreen(w));

    w->DC().SetAlpha(255);
    ASSERT_TRUE(w->DC().UpdateAlpha());
    w->Show();
    EXPECT_TRUE(Shows(620, 410, 0x40C080)) << std::hex << probe.Pixel(620, 410);
    MapTakenIn(w);
    EXPECT_TRUE(w->IsShown());
    int x, y, width, height;
    ASSERT_TRUE(probe.Geometry(w, x, y, width, height));
    EXPECT_EQ(wxRect(x, y, width, height), wxRect(600, 400, 50, 30));
    w->Hide();
    ASSERT_TRUE(PumpUntil([&] { return !probe.IsOnScreen(w); }));
    w->Show();
    EXPECT_TRUE(Shows(620, 410, 0x40C080)) << std::hex << probe.Pixel(620, 410);

    // Only a hidden window at alpha 0 is readied: a shown one, never readied,
    // stays as it is, also when the service itself is asked.
    TestObject* shown = Square(wxPoint(700, 400), 20, 0xFF8040C0);
    EXPECT_TRUE(Shows(710, 410, 0x8040C0));
    MapTakenIn(shown);
    zplat::GetWindowService().Ready(shown->GetHandle());
    zyntest::SyncToolkit();
    EXPECT_TRUE(shown->IsShown());
    EXPECT_TRUE(probe.IsOnScreen(shown));
}

// The window service is made again after another (tests put a fake one in its
// place and back): the new one follows the root as the first did and hands the
// toolkit nothing of what the first selected there, so a readied window still
// stays hidden.
TEST_F(Windows, AServiceMadeAgainReadiesAWindowWithoutShowingIt)
{
    Make<TestObject>(); // the first service watches the root
    zplat::SetWindowService(std::make_unique<zplat::FakeWindowService>());
    zplat::SetWindowService(nullptr);

    int shows = 0;
    TestObject* w = Readied(shows);
    EXPECT_FALSE(w->IsShown());
    EXPECT_EQ(shows, 0);
}

// Shown and hidden in one turn, a window gets its map event after the hide:
// the toolkit then counts it as shown again. It still shows when next asked.
TEST_F(Windows, AWindowHiddenBeforeItsMapEventShowsWhenAskedAgain)
{
    TestObject* w = Make<TestObject>();
    ASSERT_TRUE(w->PushAt(Picture(40, 30, 0xFF30A0F0), wxPoint(640, 500)));
    w->Show();
    w->Hide();
    zyntest::SyncToolkit(); // the server's events of that show are in
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
    EXPECT_FALSE(probe.IsOnScreen(w));
    w->Show();
    EXPECT_TRUE(Shows(650, 510, 0x30A0F0)) << std::hex << probe.Pixel(650, 510);
    EXPECT_TRUE(probe.IsOnScreen(w));
}

// A hidden window takes moves and new sizes without a word to the server, and
// stands where it was sent last once it shows.
TEST_F(Windows, AWindowMovedWhileHiddenShowsWhereItWasSentLast)
{
    TestObject* w = Square(wxPoint(400, 600), 20, 0xFF2080F0);
    EXPECT_TRUE(Shows(410, 610, 0x2080F0));
    MapTakenIn(w);
    w->Hide();
    ASSERT_TRUE(PumpUntil([&] { return !probe.IsOnScreen(w); }));
    for (int i = 1; i <= 5; ++i)
        w->Move(400 + 30 * i, 600 + 10 * i);
    ASSERT_TRUE(w->PushAt(Picture(40, 30, 0xFFF08020), wxPoint(560, 660)));
    EXPECT_EQ(w->GetRect(), wxRect(560, 660, 40, 30));
    w->Show();
    EXPECT_TRUE(Shows(595, 685, 0xF08020)) << std::hex << probe.Pixel(595, 685);
    int x, y, width, height;
    ASSERT_TRUE(probe.Geometry(w, x, y, width, height));
    EXPECT_EQ(wxRect(x, y, width, height), wxRect(560, 660, 40, 30));
    EXPECT_EQ(w->GetRect(), wxRect(560, 660, 40, 30));
}

// A themed window's client points map to the screen where the window was
// placed last, shown or hidden: a hidden window's X window still stands where
// it was when it hid, so only the program's own record can answer.
TEST_F(Windows, ClientPointsMapToWhereTheWindowWasPlacedLast)
{
    TestObject* w = Square(wxPoint(300, 200), 40, 0xFF30A0F0);
    EXPECT_TRUE(Shows(320, 220, 0x30A0F0));
    MapTakenIn(w);
    w->Move(340, 260);
    EXPECT_TRUE(Shows(370, 290, 0x30A0F0));
    EXPECT_EQ(w->ClientToScreen(wxPoint(5, 7)), wxPoint(345, 267));
    EXPECT_EQ(w->ScreenToClient(wxPoint(345, 267)), wxPoint(5, 7));

    w->Hide();
    ASSERT_TRUE(PumpUntil([&] { return !probe.IsOnScreen(w); }));
    w->Move(700, 500);
    zyntest::SyncToolkit();
    EXPECT_EQ(w->ClientToScreen(wxPoint(0, 0)), wxPoint(700, 500));
    EXPECT_EQ(w->ScreenToClient(wxPoint(710, 520)), wxPoint(10, 20));
    int x, y, width, height;
    ASSERT_TRUE(probe.Geometry(w, x, y, width, height));
    EXPECT_EQ(wxPoint(x, y), wxPoint(340, 260)); // the server's window has not moved yet
}

// The window service paints an exposure: the toolkit makes no drawing
// context of its own for it (one per exposure, and the first waits for the
// font library's start-up).
TEST_F(Windows, ExposuresAreNotErasedByTheToolkit)
{
    TestObject* w = Make<TestObject>();
    int paints = 0, erases = 0;
    w->Bind(wxEVT_PAINT, [&](wxPaintEvent&) { ++paints; });
    w->Bind(wxEVT_ERASE_BACKGROUND, [&](wxEraseEvent&) { ++erases; });
    ASSERT_TRUE(w->PushAt(Picture(40, 40, 0xFF30A0F0), wxPoint(500, 300)));
    w->Show();
    EXPECT_TRUE(Shows(520, 320, 0x30A0F0));
    ASSERT_TRUE(PumpUntil([&] { return paints > 0; }));
    EXPECT_EQ(erases, 0);
}

// Shown and hidden again and again, as the launcher's items are on every
// open, a themed window takes no more memory each time.
TEST_F(Windows, ShowingAWindowAgainAndAgainTakesNoMoreMemory)
{
    TestObject* w = Square(wxPoint(600, 400), 20, 0xFF30A0F0);
    MapTakenIn(w);
    const auto cycles = [&](int count) {
        for (int i = 0; i < count; ++i) {
            w->Hide();
            zyntest::SyncToolkit();
            w->Show();
            zyntest::SyncToolkit();
        }
    };
    cycles(20); // the toolkit's own caches fill
    const long before = static_cast<long>(mallinfo2().uordblks);
    cycles(300);
    EXPECT_LT(static_cast<long>(mallinfo2().uordblks) - before, 16 * 1024L);
}

// The modal alert is a toolkit dialog that draws itself through an ObjectDC.
TEST_F(Windows, DialogDrawsThroughItsOwnContext)
{
    Square(wxPoint(900, 200), 80, 0xFF204080);
    wxDialog dialog(nullptr, wxID_ANY, "alert", wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    ObjectDC dc(&dialog);
    Picture picture(40, 40, 0x80800000);
    for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 40; ++x)
            picture.Row(y)[x] = 0; // right half clear
    int clicks = 0;
    dialog.Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { ++clicks; });
    dc.pos = wxPoint(920, 220);
    dc.size = picture.GetSize();
    ASSERT_TRUE(dc.Update(picture, true));
    dialog.Show();
    EXPECT_EQ(dialog.GetRect(), wxRect(920, 220, 40, 40));
    const uint32_t translucent = zplat::GetWindowService().IsComposited() ? 0x901F3F : 0x800000;
    EXPECT_TRUE(Shows(925, 230, translucent)) << std::hex << probe.Pixel(925, 230);
    EXPECT_TRUE(Shows(950, 230, 0x204080)) << std::hex << probe.Pixel(950, 230);
    probe.Click(925, 230);
    EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }));
    dialog.Hide();
}

// An animation on the real event loop ticks about once a frame and ends where asked.
// The animator's timer ticks at the frame interval, and each tick puts the window
// on screen where the animation's time has brought it. The hand-driven clock
// gives that time, a frame's worth for each tick, so a loaded machine's late ticks
// only make the test wait.
TEST_F(Windows, AnimatorMovesAWindowAtFrameRate)
{
    struct Counting : TestObject {
        void ApplyFrame(AnimationFrame& f) override
        {
            ++ticks;
            TestObject::ApplyFrame(f);
        }
        int ticks = 0;
    };
    Counting* w = Make<Counting>();
    ASSERT_TRUE(w->PushAt(Picture(30, 30, 0xFFFF0000), wxPoint(100, 700)));
    w->Show();
    zyntest::HandClock clock;
    WinFX fx(w);
    AnimationFrame end;
    end.x = 400;
    end.y = 700;
    end.flags = FRAME_POSITION;
    fx.effect = EFFECT_EASE_OUT;
    fx.SetFrame(end);
    ASSERT_TRUE(fx.Start());
    EXPECT_EQ(fx.GetInterval(), AnimationTickMs);

    // Time is what is tested here: with the clock standing still the animation
    // goes on ticking in place, and its ticks never come faster than the frame
    // interval (a busy timer would tick at once again).
    const int ticks = 20;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil([&] { return w->ticks >= ticks; })) << "the timer ticked " << w->ticks << " times";
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_GE(took, std::chrono::milliseconds((ticks - 1) * AnimationTickMs));
    EXPECT_EQ(w->GetPosition(), wxPoint(100, 700));

    // A frame's time for each tick: every tick takes the window on, never back,
    // through places on the way, to its end.
    std::vector<int> places;
    while (fx.IsRunning()) {
        const int before = w->ticks;
        clock.Advance(AnimationTickMs);
        ASSERT_TRUE(PumpUntil([&] { return w->ticks > before; })) << "the timer stopped ticking";
        places.push_back(w->GetPosition().x);
    }
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
    EXPECT_EQ(places.size(), static_cast<size_t>((AnimationDuration + AnimationTickMs - 1) / AnimationTickMs));
    EXPECT_GT(std::set<int>(places.begin(), places.end()).size(), places.size() / 2) << "it moves in jumps";
    EXPECT_EQ(w->GetPosition(), wxPoint(400, 700));
    EXPECT_TRUE(Shows(410, 710, 0xFF0000));
}

TEST_F(Windows, ShowingAndRaisingNeverTakeTheFocus)
{
    wxDialog dialog(nullptr, wxID_ANY, "Preferences", wxPoint(100, 100), wxSize(200, 100));
    dialog.Show();
    ASSERT_TRUE(PumpUntil([&] { return probe.HasFocus(&dialog); }));
    for (zplat::WindowKind kind : {zplat::WindowKind::Tool, zplat::WindowKind::App, zplat::WindowKind::NoActivate}) {
        TestObject* w = Make<TestObject>();
        w->DC().SetKind(kind);
        ASSERT_TRUE(w->PushAt(Picture(50, 50, 0xFF00FF00), wxPoint(150, 120)));
        w->Show();
        w->Raise();
        ASSERT_TRUE(PumpUntil([&] { return probe.TopLevelOf(w) != 0; }));
        probe.Click(170, 140); // and clicked
        ASSERT_TRUE(probe.WindowManagerSync());
        zyntest::SyncToolkit();
        EXPECT_TRUE(probe.HasFocus(&dialog)) << static_cast<int>(kind);
    }
    dialog.Hide();
}

// A toolkit dialog over a full-screen themed window (the launcher and its item
// editor) stands above it and takes the click.
TEST_F(Windows, ToolkitDialogGoesAboveFullScreenThemedWindow)
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    TestObject* backdrop = Make<TestObject>();
    ASSERT_TRUE(backdrop->PushAt(Picture(screen.width, screen.height, 0xFF000000), wxPoint(0, 0)));
    backdrop->DC().SetAlpha(150);
    ASSERT_TRUE(backdrop->DC().UpdateAlpha());
    backdrop->Show();
    TestObject* item = Square(wxPoint(300, 250), 46, 0xFFFF8000);

    wxDialog dialog(item, wxID_ANY, "Editor", wxDefaultPosition, wxSize(300, 200));
    auto* ok = new wxButton(&dialog, wxID_OK, "OK");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(ok, 1, wxEXPAND);
    dialog.SetSizer(sizer);
    dialog.Layout();

    // One click, once the dialog stands above the themed windows, its button fills
    // it and the toolkit has seen the pointer come over the button: a click lost
    // on the way fails the test. The pointer comes from a corner the dialog does
    // not reach, and again while the toolkit has not seen it come (it may miss
    // the crossing of a dialog it has only just mapped); a themed window in the
    // way would take every crossing.
    zyntest::XClient input;
    const wxPoint corner(screen.width - 1, screen.height - 1);
    input.MoveTo(corner.x, corner.y);
    bool above = false, entered = false, clicked = false;
    ok->Bind(wxEVT_ENTER_WINDOW, [&](wxMouseEvent& event) {
        entered = true;
        event.Skip();
    });
    int ticks = 0, movedAt = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (++ticks > 500) {
            dialog.EndModal(wxID_CANCEL);
            return;
        }
        int x, y, width, height;
        if (clicked || !probe.IsAbove(&dialog, backdrop) || !probe.IsAbove(&dialog, item) ||
            !probe.Geometry(&dialog, x, y, width, height))
            return;
        above = true;
        // The sizer lays the button out once the toolkit has sized the dialog.
        if (ok->GetSize() != wxSize(width, height))
            return;
        if (!entered) {
            if (!movedAt || ticks - movedAt >= 10) {
                input.MoveTo(corner.x, corner.y);
                input.MoveTo(x + width / 2, y + height / 2);
                movedAt = ticks;
            }
            return;
        }
        input.Button(1, true);
        input.Button(1, false);
        clicked = true;
    });
    timer.Start(10);
    const int result = dialog.ShowModal();
    timer.Stop();
    EXPECT_TRUE(above);
    EXPECT_EQ(result, wxID_OK);
    // With the dialog gone the themed windows are on top again.
    EXPECT_TRUE(PumpUntil([&] { return probe.IsAbove(item, backdrop); }));
}

// ---- on a scaled desktop (scripts/session.sh --scale 2: the ctest tests gui_scaled*) ----

// Themed windows on a desktop scaled by the session: the program places and
// sizes them in the toolkit's pixels, the server has them at the scale times
// those, each pixel of a picture shown as a square of the scale's side, and
// clicks land where the picture is.
class ScaledWindows : public Windows {
protected:
    void SetUp() override { ASSERT_GT(scale, 1) << "runs in a scaled session (scripts/session.sh --scale 2)"; }

    const int scale = zyntest::SessionScale();
};

TEST_F(ScaledWindows, APictureShowsEachPixelAsASquareWhereTheToolkitPlacesIt)
{
    Picture picture(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            picture.Row(y)[x] = 0xFF000000u | static_cast<uint32_t>(x * 30) << 16 | static_cast<uint32_t>(y * 40) << 8 | 0x80u;
    TestObject* w = Make<TestObject>();
    ASSERT_TRUE(w->PushAt(picture, wxPoint(101, 57)));
    w->Show();
    const wxRect placed(101, 57, 8, 6);
    EXPECT_EQ(w->GetRect(), placed);
    EXPECT_EQ(probe.Geometry(w), zyntest::OnServer(placed));
    EXPECT_EQ(w->ClientToScreen(wxPoint(3, 2)), wxPoint(104, 59));
    const wxRect device = zyntest::OnServer(placed);
    std::vector<uint32_t> expected;
    for (int y = 0; y < device.height; ++y)
        for (int x = 0; x < device.width; ++x)
            expected.push_back(picture.GetPixel(x / scale, y / scale) & 0xFFFFFF);
    EXPECT_TRUE(PumpUntil([&] { return probe.Pixels(device.x, device.y, device.width, device.height) == expected; }));

    // Moved by the program, -1 included, and the configure events that follow
    // never take it back; a push without a place keeps the one it has.
    for (const wxPoint& to : {wxPoint(300, 200), wxPoint(-1, 31), wxPoint(250, 150)}) {
        w->Move(to);
        zyntest::SyncToolkit();
        EXPECT_EQ(w->GetPosition(), to);
        EXPECT_EQ(probe.Geometry(w), zyntest::OnServer(wxRect(to, placed.GetSize())));
    }
    w->DC().size = wxSize(4, 3);
    ASSERT_TRUE(w->DC().Update(picture, false));
    zyntest::SyncToolkit();
    EXPECT_EQ(w->GetRect(), wxRect(250, 150, 4, 3));
    EXPECT_EQ(probe.Geometry(w), zyntest::OnServer(wxRect(250, 150, 4, 3)));
}

// The input shape (and without a compositor the window's shape) is the
// picture's, scaled: the last device pixel of the picture's last column
// takes the click, the first one past it lets it through.
TEST_F(ScaledWindows, ClicksLandWhereThePictureIs)
{
    TestObject* below = Square(wxPoint(200, 400), 100, 0xFF204080);
    TestObject* above = HalfRed(wxPoint(220, 420));
    std::vector<wxPoint> belowClicks, aboveClicks;
    below->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& e) { belowClicks.push_back(e.GetPosition()); });
    above->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& e) { aboveClicks.push_back(e.GetPosition()); });
    ASSERT_TRUE(PumpUntil([&] { return probe.IsAbove(above, below); }));

    const int lastIn = 240 * scale - 1, firstOut = 240 * scale, y = 430 * scale + 1;
    const uint32_t translucent = zplat::GetWindowService().IsComposited() ? 0x901F3F : 0x800000;
    EXPECT_TRUE(PumpUntil([&] { return NearRgb(probe.Pixel(lastIn, y), translucent); })) << std::hex << probe.Pixel(lastIn, y);
    EXPECT_TRUE(PumpUntil([&] { return NearRgb(probe.Pixel(firstOut, y), 0x204080); })) << std::hex << probe.Pixel(firstOut, y);
    probe.Click(firstOut, y);
    ASSERT_TRUE(PumpUntil([&] { return belowClicks.size() == 1; }));
    EXPECT_EQ(belowClicks[0], wxPoint(40, 30));
    probe.Click(lastIn, y);
    ASSERT_TRUE(PumpUntil([&] { return aboveClicks.size() == 1; }));
    EXPECT_EQ(aboveClicks[0], wxPoint(19, 10));
    EXPECT_EQ(belowClicks.size(), 1u);
    zyntest::ScreenshotOf(zyntest::OnServer(wxRect(200, 400, 100, 100)),
                          zplat::GetWindowService().IsComposited() ? "scaled/shape.png" : "scaled/shape-without-compositor.png");
}

} // namespace
