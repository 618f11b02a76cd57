// The layered-window context and the object windows against the fake window
// service: what is pushed, where, at which opacity, and what is not pushed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <wx/log.h>

#include "AlertObject.h"
#include "LogCapture.h"
#include "Picture.h"
#include "ZynObject.h"
#include "zplat/FakeWindowService.h"

namespace {

// Subclass that only exposes the protected objectDC. It is built at (5,6) with size 7x8, and the
// move test expects that 7x8 size to survive every move.
class Probe : public ZynObject {
public:
    Probe() : ZynObject(nullptr, "probe", wxPoint(5, 6), wxSize(7, 8)) {}
    ObjectDC& DC() { return objectDC; }
};

// Distinct from the zyntest::LogCapture used further down. The null-window test installs it as the
// active wxLog target to collect raw message text.
class LogCapture : public wxLog {
public:
    wxString text;

protected:
    // Each message is appended with a newline, so a single Find over text can look for a message
    // anywhere in the run.
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { text += msg + "\n"; }
};

class ObjectContext : public testing::Test {
protected:
    void SetUp() override
    {
        // A fresh fake is installed for every test, so record counters such as pushes and readies
        // always start at zero.
        auto fake = std::make_unique<zplat::FakeWindowService>();
        // The raw pointer must be taken before the move, because fake is empty afterwards and the
        // service then owns the object.
        service = fake.get();
        zplat::SetWindowService(std::move(fake));
    }
    // Clearing the service leaves the service member dangling, so it must not be used after
    // TearDown.
    void TearDown() override { zplat::SetWindowService(nullptr); }

    // Find's result is dereferenced without a check, so this is only valid for windows already
    // known to be registered.
    const zplat::FakeWindowService::Record& Of(wxWindow* w) { return *service->Find(w->GetHandle()); }

    zplat::FakeWindowService* service = nullptr;
};

TEST_F(ObjectContext, FreshContextPushesOpaqueAtOrigin)
{
    std::unique_ptr<Probe> w(new Probe);
    ASSERT_NE(service->Find(w->GetHandle()), nullptr);
    EXPECT_EQ(Of(w.get()).kind, zplat::WindowKind::Tool);
    // The pushed rect takes its size from the context's size, not the window's: 4x3 gives 12
    // pixels of content.
    w->DC().size = wxSize(4, 3);
    ASSERT_TRUE(w->DC().Update(Picture(4, 3, 0xFF112233), true));
    EXPECT_EQ(Of(w.get()).alpha, 255);
    EXPECT_EQ(Of(w.get()).rect, (zplat::WindowRect{0, 0, 4, 3}));
    // The Probe was built at (5,6), yet a push with move lands at (0,0), so a fresh context's pos
    // is the origin.
    EXPECT_EQ(w->GetRect(), wxRect(0, 0, 4, 3));
    EXPECT_EQ(Of(w.get()).content, std::vector<uint32_t>(12, 0xFF112233));
}

TEST_F(ObjectContext, PushGoesToAnyPositionMinusOneIncluded)
{
    std::unique_ptr<Probe> w(new Probe);
    w->DC().size = wxSize(4, 3);
    // The list includes -1 on each axis to show that -1 is treated as an ordinary coordinate.
    for (const wxPoint at : {wxPoint(-1, -1), wxPoint(-1, 40), wxPoint(30, -1), wxPoint(-20, -30)}) {
        w->DC().pos = at;
        ASSERT_TRUE(w->DC().Update(Picture(4, 3, 0xFF112233), true));
        EXPECT_EQ(w->GetPosition(), at);
        EXPECT_EQ(Of(w.get()).rect, (zplat::WindowRect{at.x, at.y, 4, 3}));
    }
}

TEST_F(ObjectContext, MovesReachMinusOne)
{
    std::unique_ptr<Probe> w(new Probe);
    // Both the animation-frame path and the plain Move path must reach the same rect, with the
    // size kept at 7x8.
    for (const bool animated : {true, false})
        for (const wxPoint at : {wxPoint(-1, -1), wxPoint(20, -1), wxPoint(-1, 30), wxPoint(40, 50)}) {
            SCOPED_TRACE(testing::Message() << (animated ? "frame " : "move ") << at.x << "," << at.y);
            if (animated) {
                AnimationFrame f;
                f.x = at.x;
                f.y = at.y;
                f.flags = FRAME_Y;
                w->ApplyFrame(f);
            } else {
                w->Move(at);
            }
            EXPECT_EQ(w->GetRect(), wxRect(at, wxSize(7, 8)));
            EXPECT_EQ(Of(w.get()).rect, (zplat::WindowRect{at.x, at.y, 7, 8}));
        }
}

TEST_F(ObjectContext, PushWithoutPositionKeepsTheToolkitsPlace)
{
    std::unique_ptr<Probe> w(new Probe);
    w->Move(40, 50);
    w->DC().size = wxSize(2, 2);
    w->DC().pos = wxPoint(300, 300); // not used without move
    // The 5x5 picture is cropped to the 2x2 context size, and because move is false the window
    // stays where Move put it.
    ASSERT_TRUE(w->DC().Update(Picture(5, 5, 0xFFFFFFFF), false));
    EXPECT_EQ(w->GetPosition(), wxPoint(40, 50));
    EXPECT_EQ(Of(w.get()).rect, (zplat::WindowRect{40, 50, 2, 2}));
    EXPECT_EQ(Of(w.get()).content.size(), 4u); // the top-left of the picture
}

TEST_F(ObjectContext, OutOfRangeAlphaKeepsThePreviousOpacity)
{
    std::unique_ptr<Probe> w(new Probe);
    ObjectDC& dc = w->DC();
    dc.size = wxSize(1, 1);
    // Traced pairs: 128 is taken; 256 and -1 fall outside 0..255, so 128 stays; 0 and 255 are
    // taken as the boundaries.
    for (auto [value, expected] : {std::pair{128, 128}, {256, 128}, {-1, 128}, {0, 0}, {255, 255}}) {
        dc.SetAlpha(value);
        ASSERT_TRUE(dc.Update(Picture(1, 1, 0xFF000000), false));
        EXPECT_EQ(Of(w.get()).alpha, expected) << value;
    }
}

TEST_F(ObjectContext, FadeStepCopiesNoPicture)
{
    std::unique_ptr<Probe> w(new Probe);
    ObjectDC& dc = w->DC();
    dc.size = wxSize(8, 8);
    ASSERT_TRUE(dc.Update(Picture(8, 8, 0xFF000000), true));
    // Alpha runs 0, 51, 102, 153, 204, 255, which is six opacity-only pushes. Together with the
    // first Update that makes 7 pushes, only one of which carries content.
    for (int alpha = 0; alpha <= 255; alpha += 51) {
        dc.SetAlpha(alpha);
        ASSERT_TRUE(dc.UpdateAlpha());
        EXPECT_EQ(Of(w.get()).alpha, alpha);
    }
    EXPECT_EQ(Of(w.get()).contentPushes, 1);
    EXPECT_EQ(Of(w.get()).pushes, 7);
}

// Only a hidden window that has a picture is readied for its first show.
TEST_F(ObjectContext, OnlyAHiddenWindowWithAPictureIsReadied)
{
    std::unique_ptr<Probe> w(new Probe);
    w->Ready();
    EXPECT_EQ(Of(w.get()).readies, 0) << "nothing pushed yet";
    w->DC().size = wxSize(4, 3);
    // The window is given a picture at alpha 0 and is still hidden, the one state in which Ready
    // counts.
    w->DC().SetAlpha(0);
    ASSERT_TRUE(w->DC().Update(Picture(4, 3, 0xFF112233), true));
    w->Ready();
    EXPECT_EQ(Of(w.get()).readies, 1);
    w->Show();
    w->Ready();
    EXPECT_EQ(Of(w.get()).readies, 1) << "shown";
}

TEST_F(ObjectContext, NullWindowIsLoggedAndNeverPushes)
{
    LogCapture capture;
    wxLog* previous = wxLog::SetActiveTarget(&capture);
    {
        ObjectDC dc(nullptr);
        EXPECT_FALSE(dc.IsOk());
        dc.size = wxSize(1, 1);
        EXPECT_FALSE(dc.Update(Picture(1, 1, 0xFF000000), true));
    }
    wxLog::SetActiveTarget(previous);
    EXPECT_NE(capture.text.Find("Invalid Window."), wxNOT_FOUND) << capture.text;
}

// A window the window service refuses is reported by the window it belongs to,
// in the one record that names it.
TEST_F(ObjectContext, ARefusedWindowIsReportedAsAWindowContextThatCannotBeMade)
{
    // With refuses set, the fake rejects window creation for every object built in the cases
    // below.
    service->refuses = true;
    const struct {
        const char* source;
        std::function<void()> make;
    } cases[] = {
        {"src/ZynObject", [] { Probe probe; }},
        {"src/AlertObject", [] { AlertObject alert(nullptr, "question"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        zyntest::LogCapture capture;
        c.make();
        std::vector<zyntest::LogLine> errors;
        for (const zyntest::LogLine& line : capture.lines)
            if (line.level == wxLOG_Error && line.text != "Invalid BITMAP_TYPE.") // no theme loaded here
                errors.push_back(line);
        ASSERT_EQ(errors.size(), 1u) << capture.Text();
        EXPECT_EQ(errors[0].text, "Cannot Create Window DC.");
        EXPECT_EQ(errors[0].source, c.source);
        // The function name is the source path without its first four characters, so
        // "src/ZynObject" becomes "ZynObject".
        EXPECT_EQ(errors[0].function, std::string(c.source).substr(4));
    }
}

TEST_F(ObjectContext, ObjectsGoThroughTheService)
{
    std::unique_ptr<Probe> owner(new Probe), owned(new Probe);
    // Setting the owner is recorded as the owner's handle in the owned window's record.
    EXPECT_TRUE(owned->SetOwner(owner.get()));
    EXPECT_EQ(Of(owned.get()).owner, owner->GetHandle());
    owned->Raise();
    EXPECT_EQ(Of(owned.get()).raises, 1);
    owned->DC().SetKind(zplat::WindowKind::NoActivate);
    EXPECT_EQ(Of(owned.get()).kind, zplat::WindowKind::NoActivate);

    std::unique_ptr<EmptyObject> empty(new EmptyObject(nullptr));
    EXPECT_EQ(Of(empty.get()).contentPushes, 0); // never pushes a picture

    // A StaticObject given an empty Picture makes no push at all, not even an opacity one, but
    // still keeps its name.
    std::unique_ptr<StaticObject> none(new StaticObject(nullptr, "none", wxPoint(1, 1), Picture()));
    EXPECT_EQ(Of(none.get()).pushes, 0);
    EXPECT_EQ(none->GetName(), "none");

    void* handle = owner->GetHandle();
    // Destroying the owner both drops its record and clears the owner field in the owned window's
    // record.
    owner.reset();
    EXPECT_EQ(service->Find(handle), nullptr); // forgotten with the window
    EXPECT_EQ(Of(owned.get()).owner, nullptr);
}

} // namespace
