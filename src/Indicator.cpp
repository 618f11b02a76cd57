/*
 * Draws a marker beside a button and animates it there. The constructor keeps two copies of the
 * first frame: a source that is only read, and a canvas that is drawn on. Compose asks
 * ComposeIndicator how to show a band height. It then sends the source, the canvas as it stands,
 * or a canvas rebuilt from the source's caps and middle rows. PointTo and FadeOut set nextFrame
 * and start the animator, whose frames come back through ApplyFrame, which either recomposes or
 * only moves the window.
 */
#include "Indicator.h"

#include "ButtonImpl.h"
#include "LauncherLayout.h"
#include "MenuImpl.h"

const wxPoint Indicator::Margin(25, 0);

Indicator::Indicator(wxWindow* parent, const wxPoint& pos, const Frames& frames)
    : ZynObject(parent, wxString(), pos, wxDefaultSize), animator(this)
{
    // A click on the marker never activates it.
    objectDC.SetKind(zplat::WindowKind::NoActivate);
    // Private copies: the canvas is drawn on, the source never is.
    if (!frames.empty()) {
        canvasBitmap = frames[0];
        sourceBitmap = frames[0];
    }
    imageSize = sourceBitmap.GetSize();
    shownSize = imageSize;
    canvas.SelectObject(canvasBitmap);
    source.SelectObject(sourceBitmap);
    // The picture reaches the server when the marker first shows: a marker
    // never shown (one per menu) owns no X window and no image buffer.
    if (imageSize.x > 0 && imageSize.y > 0)
        SetSize(pos.x, pos.y, imageSize.x, imageSize.y, wxSIZE_ALLOW_MINUS_ONE);
}

Indicator::~Indicator() = default;

const wxPoint& Indicator::GetMargin() const { return Margin; }

void Indicator::Compose(int band, int alpha)
{
    // The choice rests on the band wanted, the image height and the height shown now; shownSize.y
    // carries each result into the next call.
    const IndicatorSlices s = ComposeIndicator(band, imageSize.y, shownSize.y);
    const Picture* picture = &canvasBitmap;
    switch (s.kind) {
    case IndicatorSlices::WholeImage:
        picture = &sourceBitmap;
        shownSize.y = imageSize.y;
        break;
    case IndicatorSlices::Unchanged:
        break;
    case IndicatorSlices::Slices: {
        if (s.clearFirst)
            canvas.Fill(0);
        shownSize.y = s.shownHeight;
        const int w = imageSize.x;
        const int h = imageSize.y;
        const int middle = (h - IndicatorMiddleRows) / 2;
        // The copies clip: a shorter image simply has fewer rows to give.
        canvas.Blit(sourceBitmap, wxRect(0, 0, w, s.cap), wxPoint(0, s.top));
        canvas.Blit(sourceBitmap, wxRect(0, h - s.cap, w, s.cap), wxPoint(0, s.top + s.cap + IndicatorMiddleRows));
        canvas.Blit(sourceBitmap, wxRect(0, middle, w, IndicatorMiddleRows), wxPoint(0, middle));
        break;
    }
    }
    if (!picture->IsOk())
        return;
    objectDC.SetAlpha(alpha);
    // The window keeps the full image size whatever height is shown; only the picture's rows
    // differ.
    objectDC.pos = wxPoint(frame.x, frame.y);
    objectDC.size = imageSize;
    objectDC.Update(*picture, true);
}

void Indicator::ShowAt(const wxPoint& pos, const wxSize& size, const int& alpha)
{
    RecordPlace(frame, pos, alpha);
    RecordSize(frame, size);
    Compose(size.y, frame.alpha);
}

void Indicator::ApplyFrame(AnimationFrame& in)
{
    TakeFlagged(frame, in, FRAME_POSITION | FRAME_HEIGHT | FRAME_ALPHA);
    if (in.flags & (FRAME_SIZE | FRAME_ALPHA))
        Compose(frame.height, frame.alpha);
    else
        Move(frame.x, frame.y);
}

bool Indicator::PointTo(ButtonImpl* item)
{
    if (!item)
        return false;
    SetOwner(item);
    Raise();
    // Band height is 56 for an item being edited, otherwise 50 per entry of its menu (three
    // entries give 150), or else 0.
    int band = 0;
    if (item->editTarget)
        band = 56;
    else if (item->menu)
        band = 50 * static_cast<int>(item->menu->GetCount());
    // Centres the marker on the item: an item 60 high and an image 40 high give dy 10.
    const int dy = (item->GetSize().y - imageSize.y) / 2;
    nextFrame.y = dy;
    nextFrame.height = band;
    nextFrame.flags = FRAME_Y | FRAME_HEIGHT;
    // A first showing starts transparent just right of the item's margin, and the animation brings
    // alpha up to 255.
    if (!IsShown()) {
        nextFrame.alpha = 255;
        nextFrame.flags |= FRAME_ALPHA;
        const wxPoint at = item->GetPosition();
        ShowAt(wxPoint(at.x + item->GetSize().x + item->GetMargin().x, at.y + dy - imageSize.y / 2), shownSize, 0);
        Show();
    }
    animator.anchor = item;
    Animate(animator, EFFECT_EASE_OUT, nextFrame);
    return true;
}

bool Indicator::FadeOut()
{
    if (!IsShown())
        return false;
    nextFrame.alpha = 0;
    nextFrame.flags = FRAME_ALPHA;
    animator.anchor = nullptr;
    Animate(animator, EFFECT_EASE_IN | EFFECT_HALF, nextFrame);
    return true;
}
