/*
 * Pure geometry for notification windows: where banded and growing pictures are drawn at an
 * animated width and height, whether a size change needs a redraw or a clear first, where a window
 * sits on screen, how opaque alert buttons are, and which button the pointer is over. AlertInput
 * turns pointer moves, presses and releases into steps that tell the caller what to highlight,
 * restore, sound or fade.
 */
#include "NotifyLayout.h"

#include <algorithm>


const wxPoint YesButtonOrigin(80, 185);
const wxPoint NoButtonOrigin(230, 185);

BandLayout LayoutBands(const BandRows& rows, const wxSize& full, int w, int h)
{
    const int closed = rows.ClosedHeight();
    BandLayout layout;
    layout.drawn.x = std::max(0, std::min(w, full.x));
    // The height never drops below the closed height of the top and bottom rows, so both bands
    // always fit; with a closed height of 40, an h of 10 draws 40.
    layout.drawn.y = h > full.y ? full.y : std::max(h, closed);
    const int x0 = (full.x - layout.drawn.x) / 2;
    const int y0 = (full.y - layout.drawn.y) / 2;
    // The rows between the bands are copied unstretched from the same place in the source, since
    // the drawn picture is centred in the full one.
    const int middle = std::max(0, layout.drawn.y - closed);

    layout.topSource = wxRect(0, 0, full.x, rows.topHeight);
    layout.topDest = wxRect(x0, y0, layout.drawn.x, rows.topHeight);
    if (middle > 0)
        layout.middle = wxRect(x0, y0 + rows.topHeight, layout.drawn.x, middle);
    layout.bottomSource = wxRect(0, rows.bottomRow, full.x, rows.bottomHeight);
    layout.bottomDest = wxRect(x0, y0 + rows.topHeight + middle, layout.drawn.x, rows.bottomHeight);
    return layout;
}

wxRect LayoutGrowth(const wxSize& full, int w, int h)
{
    const int width = std::max(0, std::min(w, full.x));
    const int height = h > full.y ? full.y : std::max(0, h);
    return wxRect((full.x - width) / 2, (full.y - height) / 2, width, height);
}

Recompose RecomposeFor(const wxSize& drawn, int w, int h)
{
    if (w == drawn.x && h == drawn.y)
        return Recompose::None;
    // Any shrink leaves old pixels outside the new area, so the canvas is cleared first; growth
    // only covers more.
    return (w < drawn.x || h < drawn.y) ? Recompose::ClearAndDraw : Recompose::Draw;
}

wxPoint CentredOnScreen(const wxRect& screen, const wxSize& size)
{
    return screen.GetPosition() + wxPoint((screen.width - size.x) / 2, (screen.height - size.y) / 2);
}

wxPoint DefaultNoticePosition(const wxRect& screen, const wxSize& size)
{
    return screen.GetPosition() + wxPoint((screen.width - size.x) / 2, screen.height / 2 - 2 * size.y);
}

int ButtonAlpha(int drawnHeight, int fullHeight)
{
    const int closed = AlertBands.ClosedHeight();
    if (drawnHeight <= closed || fullHeight <= closed)
        return -1;
    // Buttons fade in over the open part: with full 200, closed 40 and drawn 120, this gives
    // 255*80/160 = 127.
    return std::min(255, 255 * (drawnHeight - closed) / (fullHeight - closed));
}

AlertChoice HitButton(const wxPoint& p, const wxSize& face)
{
    const auto inside = [&](const wxPoint& origin) {
        // The bounds are strict, so a point on a button's edge hits nothing.
        return p.x > origin.x && p.x < origin.x + face.x && p.y > origin.y && p.y < origin.y + face.y;
    };
    if (inside(YesButtonOrigin))
        return CHOICE_YES;
    if (inside(NoButtonOrigin))
        return CHOICE_NO;
    return CHOICE_NONE;
}

AlertInput::Step AlertInput::Move(const wxPoint& p, const wxSize& face, bool animating)
{
    Step step;
    if (animating)
        return step;
    const AlertChoice hit = HitButton(p, face);
    if (hit == choice)
        return step;
    step.highlight = hit;
    // Also when the pointer jumps from one button straight onto the other.
    step.restore = choice;
    choice = hit;
    return step;
}

AlertInput::Step AlertInput::Press(const wxPoint& p, const wxSize& face, bool animating)
{
    if (animating)
        return Step();
    const bool hadChoice = choice != CHOICE_NONE;
    Step step = Move(p, face, animating);
    // Sounds when a button is pressed, or when one was highlighted before the press moved off it.
    step.sound = hadChoice || choice != CHOICE_NONE;
    return step;
}

AlertInput::Step AlertInput::Release(bool animating) const
{
    Step step;
    step.fadeOut = !animating && choice != CHOICE_NONE;
    return step;
}
