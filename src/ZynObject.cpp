#include "ZynObject.h"

#include <algorithm>

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include "Picture.h"
#include "ZynLog.h"
#include "zplat/Windows.h"

namespace {

// No floating on the parent: the window service keeps owned windows above
// their owners, and GTK would connect each window to its parent (handlers
// that every later one's destruction walks through, for thousands of items).
constexpr long ObjectStyle = wxBORDER_NONE;

const wxPoint BasePoint(0, 0);

// The toolkit asks the server for the work area to size a window made at the
// default size; a window made later is sized by its first push anyway.
const wxSize SizeWhenUnknown(1, 1);

} // namespace

ZynObject::ZynObject(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size, Making making)
    : objectDC(this), place(pos, size)
{
    SetId(wxNewId());
    const ZynObject* owner = dynamic_cast<ZynObject*>(parent);
    if (making == Making::AtOnce && !(owner && !owner->HasWindow())) {
        wxTopLevelWindow::Create(parent, GetId(), title, pos, size, ObjectStyle);
        made = GetHandle() != nullptr;
        objectDC.Attach();
        if (!objectDC.IsOk())
            ZLOG_ERROR("Cannot Create Window DC.");
    } else {
        // The parent knows its child already, so that it destroys it with itself.
        m_title = title;
        SetName(wxFrameNameStr); // as the toolkit names a window it makes
        if (parent) {
            SetParent(parent);
            parent->GetChildren().Append(this);
        }
        objectDC.makeWindow = [this] { MakeWindow(); };
    }
    frame.x = pos.x;
    frame.y = pos.y;
    frame.width = size.x;
    frame.height = size.y;
    frame.alpha = 255;
    frame.flags = FRAME_ALL;
}

ZynObject::~ZynObject() = default;

void ZynObject::MakeWindow()
{
    if (HasWindow() || creating)
        return;
    wxWindow* parent = GetParent();
    if (auto* owner = dynamic_cast<ZynObject*>(parent)) {
        owner->MakeWindow();
        if (HasWindow()) // a window that follows its parent's moves was made by them
            return;
    }
    if (parent)
        parent->GetChildren().DeleteObject(this); // the toolkit adds it again
    const wxSize size(place.width > 0 ? place.width : SizeWhenUnknown.x, place.height > 0 ? place.height : SizeWhenUnknown.y);
    const wxString title = m_title;
    creating = true;
    wxTopLevelWindow::Create(parent, GetId(), title, wxDefaultPosition, size, ObjectStyle);
    creating = false;
    made = GetHandle() != nullptr;
    objectDC.Attach();
    if (!objectDC.IsOk())
        ZLOG_ERROR("Cannot Create Window DC.");
    DoSetSize(place.x, place.y, size.x, size.y, wxSIZE_ALLOW_MINUS_ONE);
    if (!IsThisEnabled())
        DoEnable(false);
    if (wxToolTip* tip = GetToolTip())
        tip->GTKSetWindow(this);
}

bool ZynObject::Destroy()
{
    if (HasWindow())
        return wxTopLevelWindow::Destroy();
    delete this;
    return true;
}

bool ZynObject::Show(bool show)
{
    if (!HasWindow()) {
        if (!show)
            return false;
        MakeWindow();
    }
    // A map event that came after a hide set the toolkit's flag again while
    // the window stayed unmapped: the show would do nothing.
    if (show && m_isShown && !zplat::GetWindowService().IsMapped(GetHandle()))
        m_isShown = false;
    return wxTopLevelWindow::Show(show);
}

void ZynObject::SetTitle(const wxString& title)
{
    if (HasWindow())
        wxTopLevelWindow::SetTitle(title);
    else
        m_title = title;
}

void ZynObject::GTKApplyToolTip(const char* tip)
{
    if (HasWindow())
        wxTopLevelWindow::GTKApplyToolTip(tip);
}

bool ZynObject::SendIdleEvents(wxIdleEvent& event)
{
    // The toolkit's own upkeep still runs (a delayed show or focus); top-level
    // children have their own pass, from the list of all top-level windows.
    OnInternalIdle();
    bool more = false;
    // Only the children that are no top-level windows: the root holder of a
    // long menu has thousands of top-level ones.
    for (wxWindowBase* child : plainChildren)
        if (child->SendIdleEvents(event))
            more = true;
    return more;
}

void ZynObject::AddChild(wxWindowBase* child)
{
    wxTopLevelWindow::AddChild(child);
    if (child && !child->IsTopLevel())
        plainChildren.push_back(child);
}

void ZynObject::RemoveChild(wxWindowBase* child)
{
    // A child removes itself from its destructor, where it no longer knows what it was.
    plainChildren.erase(std::remove(plainChildren.begin(), plainChildren.end(), child), plainChildren.end());
    wxTopLevelWindow::RemoveChild(child);
}

bool ZynObject::SetOwner(ZynObject* owner)
{
    return objectDC.SetOwner(owner);
}

const wxPoint& ZynObject::GetMargin() const { return BasePoint; }
const wxPoint& ZynObject::GetOffset() const { return BasePoint; }

AnimationFrame* ZynObject::GetFrame()
{
    DoGetPosition(&frame.x, &frame.y);
    frame.flags |= FRAME_POSITION;
    return &frame;
}

void ZynObject::ApplyFrame(AnimationFrame& f)
{
    if (f.flags & FRAME_POSITION) {
        frame.x = *f.px;
        frame.y = *f.py;
        frame.flags |= FRAME_POSITION;
        Move(frame.x, frame.y); // -1 included: an animation passes through it
    }
    if (f.flags & FRAME_SIZE) {
        frame.width = *f.pw;
        frame.height = *f.ph;
        frame.flags |= FRAME_SIZE;
        DoSetSize(-1, -1, frame.width, frame.height, 0);
    }
}

void ZynObject::OnAnimationStart() {}

void ZynObject::OnAnimationEnd()
{
    if (frame.alpha == 0 && HasWindow())
        wxTopLevelWindow::Show(false);
}

void ZynObject::Move(int x, int y)
{
    const wxSize size = GetSize();
    DoSetSize(x, y, size.x, size.y, wxSIZE_ALLOW_MINUS_ONE);
}

void ZynObject::Raise()
{
    objectDC.Raise();
}

bool ZynObject::AcceptsFocus() const
{
    return !refusesFocus && wxTopLevelWindow::AcceptsFocus();
}

bool ZynObject::AcceptsFocusFromKeyboard() const
{
    return HasWindow() && wxTopLevelWindow::AcceptsFocusFromKeyboard();
}

void ZynObject::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    if (!HasWindow()) {
        const bool anyPlace = (sizeFlags & wxSIZE_ALLOW_MINUS_ONE) != 0;
        if (anyPlace || x != wxDefaultCoord)
            place.x = x;
        if (anyPlace || y != wxDefaultCoord)
            place.y = y;
        if (width != wxDefaultCoord)
            place.width = width;
        if (height != wxDefaultCoord)
            place.height = height;
        return;
    }
    wxTopLevelWindow::DoSetSize(x, y, width, height, sizeFlags);
    const wxRect rect = GetRect();
    zplat::GetWindowService().SetGeometry(GetHandle(), {rect.x, rect.y, rect.width, rect.height});
}

void ZynObject::DoGetPosition(int* x, int* y) const
{
    if (HasWindow()) {
        wxTopLevelWindow::DoGetPosition(x, y);
        return;
    }
    if (x)
        *x = place.x;
    if (y)
        *y = place.y;
}

void ZynObject::DoGetSize(int* width, int* height) const
{
    if (HasWindow()) {
        wxTopLevelWindow::DoGetSize(width, height);
        return;
    }
    if (width)
        *width = place.width;
    if (height)
        *height = place.height;
}

void ZynObject::DoClientToScreen(int* x, int* y) const
{
    if (!ShiftByOrigin(x, y, 1))
        wxTopLevelWindow::DoClientToScreen(x, y);
}

void ZynObject::DoScreenToClient(int* x, int* y) const
{
    if (!ShiftByOrigin(x, y, -1))
        wxTopLevelWindow::DoScreenToClient(x, y);
}

bool ZynObject::ShiftByOrigin(int* x, int* y, int sign) const
{
    int left = place.x, top = place.y;
    if (HasWindow() && !zplat::GetWindowService().GetOrigin(GetHandle(), left, top))
        return false;
    if (x)
        *x += sign * left;
    if (y)
        *y += sign * top;
    return true;
}

void TakeDoubleClicksAsPresses(wxWindow* window)
{
    window->Bind(wxEVT_LEFT_DCLICK, [window](wxMouseEvent& event) {
        wxMouseEvent press(event);
        press.SetEventType(wxEVT_LEFT_DOWN);
        window->HandleWindowEvent(press);
    });
}

EmptyObject::EmptyObject(wxWindow* parent) : ZynObject(parent, wxEmptyString, wxPoint(0, 0), wxSize(0, 0)) {}

EmptyObject::~EmptyObject() = default;

StaticObject::StaticObject(wxWindow* parent, const wxString& name, const wxPoint& pos, const Picture& bitmap)
    : ZynObject(parent, name, wxDefaultPosition, wxDefaultSize)
{
    SetName(name);
    if (bitmap.IsOk()) {
        objectDC.pos = pos;
        objectDC.size = bitmap.GetSize();
        objectDC.Update(bitmap, true);
    }
}

StaticObject::~StaticObject() = default;

void StaticObject::SetBitmap(const wxString& name, const Picture& bitmap)
{
    const wxPoint here = GetPosition();
    SetName(name);
    if (bitmap.IsOk()) {
        objectDC.pos = here;
        objectDC.size = bitmap.GetSize();
        objectDC.Update(bitmap, true);
    }
}
