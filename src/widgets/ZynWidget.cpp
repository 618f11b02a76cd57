/*
 * Gives the widgets their shared window handling: setup of non-activating windows, lowering, a
 * stored position kept on a monitor, and pointer dragging. WidgetPlace reads a stored spot, and
 * Shown fits it onto the current monitors without changing it, so a spot on a monitor that returns
 * is used again. WidgetDrag is driven by a widget's press, motion and release handlers and passes
 * each new position to the widget's follow callback.
 */
#include "ZynWidget.h"

#include <algorithm>
#include <climits>

#include <wx/event.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "AppShared.h"
#include "ConfigImpl.h"
#include "ConfigKeys.h"
#include "ScreenArea.h"
#include "ZynObject.h"
#include "zplat/Windows.h"

namespace WidgetWindow {

void Prepare(ZynObject* window, bool answerCaptureLoss)
{
    window->SetKind(zplat::WindowKind::NoActivate);
    window->RefuseFocus();
    // The toolkit insists that a lost capture be answered.
    if (answerCaptureLoss)
        window->Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
}

void Lower(ZynObject* window)
{
    window->MakeWindow(); // a window made when first shown keeps its place from before that
    zplat::GetWindowService().Lower(window->GetHandle());
}

// The stored x and y are kept when the whole size fits inside any one monitor; otherwise the
// position is clamped into the primary monitor. With a 1920x1080 primary at 0,0 and a 300x100
// widget, a stored 5000,50 becomes 1620,50. A widget wider than the primary sticks to its left
// edge.
wxPoint OnMonitors(long x, long y, const wxSize& size, const std::vector<wxRect>& monitors, const wxRect& primary)
{
    // Within int, the sums below cannot overflow a long.
    x = std::clamp<long>(x, INT_MIN, INT_MAX);
    y = std::clamp<long>(y, INT_MIN, INT_MAX);
    // A zero or negative size counts as one pixel.
    const long w = std::max(size.x, 1), h = std::max(size.y, 1);
    for (const wxRect& m : monitors)
        if (x >= m.x && y >= m.y && x + w <= long(m.x) + m.width && y + h <= long(m.y) + m.height)
            return wxPoint(static_cast<int>(x), static_cast<int>(y));
    const auto nearest = [](long value, int start, long room) {
        return static_cast<int>(std::clamp<long>(value, start, start + std::max(room, 0L)));
    };
    return wxPoint(nearest(x, primary.x, primary.width - w), nearest(y, primary.y, primary.height - h));
}

} // namespace WidgetWindow

WidgetPlace::WidgetPlace(const char* keyX, const char* keyY, const wxPoint& defaultOffset) : keyX(keyX), keyY(keyY)
{
    const wxPoint defaults = PrimaryScreen().GetPosition() + defaultOffset;
    ConfigImpl* core = GetConfig(cfg::Core);
    y = core->ReadLong(cfg::Plugin, keyY, defaults.y);
    x = core->ReadLong(cfg::Plugin, keyX, defaults.x);
}

wxPoint WidgetPlace::Shown(const wxSize& size) const
{
    return WidgetWindow::OnMonitors(x, y, size, MonitorAreas(), PrimaryScreen());
}

void WidgetPlace::Dragged(const wxPoint& pos)
{
    x = pos.x;
    y = pos.y;
}

void WidgetPlace::Store() const
{
    ConfigImpl* core = GetConfig(cfg::Core);
    core->WriteLong(cfg::Plugin, keyX, x);
    core->WriteLong(cfg::Plugin, keyY, y);
}

bool WidgetDrag::Press(const wxMouseEvent& event)
{
    if (ModalOpenFlag)
        return false;
    if (!window->HasCapture())
        window->CaptureMouse();
    // This is the press point within the window, so the same spot of the window stays under the
    // pointer while dragging.
    offset = event.GetPosition();
    dragged = false;
    return true;
}

bool WidgetDrag::Motion(const wxMouseEvent& event)
{
    // Motion without the left button held, or without capture as after a refused press, is not a
    // drag.
    if (!event.LeftIsDown() || !window->HasCapture())
        return false;
    FollowPointer();
    return true;
}

void WidgetDrag::Release()
{
    // Without capture, as after a press refused under a modal, nothing moves.
    if (!window->HasCapture())
        return;
    FollowPointer();
    window->ReleaseMouse();
}

void WidgetDrag::FollowPointer()
{
    // The toolkit also reports motion that does not move the pointer; only a move is a drag.
    const wxPoint pos = wxGetMousePosition() - offset;
    if (pos == window->GetPosition())
        return;
    dragged = true;
    follow(pos);
}
