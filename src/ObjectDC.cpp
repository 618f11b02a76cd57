#include "ObjectDC.h"

#include <wx/window.h>

#include "Picture.h"
#include "ZynLog.h"

const wxPoint ZeroPoint(0, 0);
const wxSize ZeroSize(0, 0);

ObjectDC::ObjectDC(wxWindow* window)
{
    if (!window) {
        ZLOG_ERROR("Invalid Window.");
        return;
    }
    hwnd = window;
    // The window service paints the pushed content itself. Left to erase,
    // the toolkit would make a drawing context on every exposure, asking the
    // theme for its font; the first of them waits for the font library's
    // start-up, 6-10 ms in the turn that first maps the launcher.
    hwnd->SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (hwnd->GetHandle())
        Attach();
}

void ObjectDC::Attach()
{
    if (!hwnd || prepared || !hwnd->GetHandle())
        return;
    prepared = zplat::GetWindowService().Prepare(hwnd->GetHandle(), kind);
    if (prepared && owner)
        zplat::GetWindowService().SetOwner(hwnd->GetHandle(), owner->GetHandle());
}

ObjectDC::~ObjectDC()
{
    if (IsOk())
        zplat::GetWindowService().Forget(hwnd->GetHandle());
}

bool ObjectDC::Update(const Picture& picture, bool move)
{
    if (!picture.IsOk())
        return false;
    const zplat::PixelView view = picture.View();
    zplat::WindowPush push;
    push.picture = &view;
    return Push(push, move);
}

bool ObjectDC::UpdateSolid(uint32_t colour, bool move)
{
    zplat::WindowPush push;
    push.solid = true;
    push.colour = colour;
    return Push(push, move);
}

bool ObjectDC::UpdateScreen(uint8_t shade, bool move)
{
    zplat::WindowPush push;
    push.screen = true;
    push.shade = shade;
    return Push(push, move);
}

bool ObjectDC::Push(zplat::WindowPush& push, bool move)
{
    if (!prepared && hwnd && makeWindow)
        makeWindow();
    if (!IsOk() || size.x <= 0 || size.y <= 0)
        return false;
    push.rect = {pos.x, pos.y, size.x, size.y};
    push.move = move;
    push.alpha = blend.SourceConstantAlpha;
    if (!zplat::GetWindowService().Push(hwnd->GetHandle(), push))
        return false;
    pushed = true;
    SyncToolkit(move);
    return true;
}

bool ObjectDC::UpdateAlpha()
{
    if (!IsOk() || !pushed)
        return false;
    zplat::WindowPush push;
    const wxRect rect = hwnd->GetRect();
    push.rect = {rect.x, rect.y, rect.width, rect.height};
    push.alpha = blend.SourceConstantAlpha;
    return zplat::GetWindowService().Push(hwnd->GetHandle(), push);
}

// The toolkit learns the geometry the push gave the window, so that its
// position and size read back at once. A coordinate of -1 is a place like any
// other here, not "keep the present one".
void ObjectDC::SyncToolkit(bool move)
{
    if (move)
        hwnd->SetSize(pos.x, pos.y, size.x, size.y, wxSIZE_ALLOW_MINUS_ONE);
    else
        hwnd->SetSize(size);
}

void ObjectDC::SetKind(zplat::WindowKind newKind)
{
    kind = newKind;
    if (prepared)
        zplat::GetWindowService().SetKind(hwnd->GetHandle(), kind);
}

bool ObjectDC::SetOwner(wxWindow* newOwner)
{
    if (!hwnd)
        return false;
    if (!prepared) {
        owner = newOwner;
        return true;
    }
    return zplat::GetWindowService().SetOwner(hwnd->GetHandle(), newOwner ? newOwner->GetHandle() : nullptr);
}

void ObjectDC::Raise()
{
    if (prepared)
        zplat::GetWindowService().Raise(hwnd->GetHandle());
}

void ObjectDC::Ready()
{
    if (IsOk() && pushed && !hwnd->IsShown())
        zplat::GetWindowService().Ready(hwnd->GetHandle());
}

bool ObjectDC::MapFilled()
{
    return IsOk() && pushed && !hwnd->IsShown() && zplat::GetWindowService().MapFilled(hwnd->GetHandle());
}
