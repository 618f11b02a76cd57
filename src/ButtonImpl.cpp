/*
 * A menu button with three faces (normal, hover, pressed), each held in a bitmap DC and pushed to
 * the object's picture as the pointer enters, leaves, presses and releases; the field state
 * remembers which face is shown. One press timer serves all buttons: the pressed button becomes
 * its owner and starts it once, and stopping or handing it back to the timer itself on release,
 * drag, capture loss or destruction keeps its tick from reaching the wrong button. FaceOf calls
 * ComposeFace before returning a face, so a subclass can draw faces lazily. Name and three icon
 * paths are read from and written to an XML item node.
 */
#include "ButtonImpl.h"

#include <wx/intl.h>
#include <wx/xml/xml.h>

#include "AlertObject.h"
#include "AppShared.h"
#include "ConfigImpl.h"
#include "ConfigKeys.h"
#include "LauncherLayout.h"
#include "MenuImpl.h"
#include "MenuXml.h"
#include "SoundManager.h"
#include "TickTimer.h"
#include "ZynLog.h"

// Made by the first button constructed; while no button holds it, the timer owns itself, so its
// ticks reach no button.
TickTimer* PressTimer = nullptr;
// The wait given to StartOnce on each press; LoadSettings replaces it from the press timeout
// setting.
int32_t PressInterval = 500;

wxBEGIN_EVENT_TABLE(ButtonImpl, ZynObject)
    EVT_ENTER_WINDOW(ButtonImpl::OnEnterWindow)
    EVT_LEAVE_WINDOW(ButtonImpl::OnLeaveWindow)
    EVT_LEFT_DOWN(ButtonImpl::OnLeftDown)
    EVT_LEFT_UP(ButtonImpl::OnLeftUp)
    EVT_MOTION(ButtonImpl::OnMotion)
    EVT_TIMER(wxID_ANY, ButtonImpl::OnTimer)
    EVT_MOUSE_CAPTURE_LOST(ButtonImpl::OnCaptureLost)
wxEND_EVENT_TABLE()

// Made at a size of its own: its faces size it before it is first pushed.
ButtonImpl::ButtonImpl(wxWindow* parent, const wxString& name, const wxPoint& pos, Making making)
    : ZynObject(parent, name, pos, wxSize(1, 1), making), iconPaths(3), name(name)
{
    if (!PressTimer) {
        PressTimer = new TickTimer(nullptr);
        PressTimer->SetOwner(PressTimer); // no button holds it yet
    }
    SetLabel(name);
    TakeDoubleClicksAsPresses(this);
}

ButtonImpl::~ButtonImpl()
{
    // Only hands the timer back when this button owns it, so another button's running press goes
    // on.
    ReleasePressTimer();
    if (HasCapture())
        ReleaseMouse();
    // The sub-menu's windows are children of this one: drop them while it still exists.
    DeleteMenu();
}

bool ButtonImpl::Destroy()
{
    // Destroy may delete the window later, so capture and timer are given up now, before further
    // events can reach it.
    ReleasePointer();
    ReleasePressTimer();
    return ZynObject::Destroy();
}

void ButtonImpl::ReleasePressTimer()
{
    if (PressTimer && PressTimer->GetOwner() == this) {
        PressTimer->Stop();
        PressTimer->SetOwner(PressTimer);
    }
}

void ButtonImpl::GrabPointer()
{
    if (!HasCapture())
        CaptureMouse();
}

void ButtonImpl::ReleasePointer()
{
    if (HasCapture())
        ReleaseMouse();
}

void ButtonImpl::SetName(const wxString& newName)
{
    if (IsMakingWindow())
        return;
    // A caller passing this button's own name skips the self-copy and only relabels.
    if (&newName != &name)
        name = newName;
    SetLabel(name);
}

wxString ButtonImpl::GetName() const { return name; }

bool ButtonImpl::Show(bool show)
{
    // The first show of a never-pushed button places its face at the window's position, keeping
    // the current alpha.
    if (show && !objectDC.HasPicture())
        PushFaceAt(GetPosition(), KeepAlpha);
    return ZynObject::Show(show);
}

void ButtonImpl::ComposeFace(int32_t) {}

wxSize ButtonImpl::FaceSize(int32_t itemState)
{
    const Picture* picture = FaceOf(itemState).GetPicture();
    return picture ? picture->GetSize() : wxSize(0, 0);
}

BitmapDC& ButtonImpl::FaceOf(int32_t itemState)
{
    // Composing first means a subclass's face exists before its DC is handed out.
    ComposeFace(itemState);
    switch (itemState) {
    case ITEM_STATE_HOVER:
        return hoverFace;
    case ITEM_STATE_PRESSED:
        return pressFace;
    // Any state other than hover or pressed uses the normal face.
    default:
        return normalFace;
    }
}

void ButtonImpl::PushFace(int32_t itemState)
{
    if (!objectDC.HasPicture())
        return; // never placed yet: the face is made and pushed when the item is placed
    const Picture* picture = FaceOf(itemState).GetPicture();
    if (picture && picture->IsOk())
        objectDC.Update(*picture, false);
}

void ButtonImpl::PushFaceAt(const wxPoint& pos, int alpha)
{
    // Uses the current state, not a requested one, so a move or fade keeps the look the pointer
    // gave it.
    const Picture* picture = FaceOf(state).GetPicture();
    if (!picture || !picture->IsOk())
        return;
    // The window and its recorded face size follow the picture, so a new face with other
    // dimensions resizes the button.
    faceWidth = picture->GetWidth();
    faceHeight = picture->GetHeight();
    objectDC.size = picture->GetSize();
    objectDC.pos = pos;
    objectDC.SetAlpha(alpha);
    objectDC.Update(*picture, true);
}

void ButtonImpl::ApplyFrame(AnimationFrame& in)
{
    // A frame that changes alpha needs the face pushed again with that alpha; a position-only
    // frame just moves the window.
    if (TakeFlagged(frame, in, FRAME_POSITION | FRAME_ALPHA) & FRAME_ALPHA)
        PushFaceAt(wxPoint(frame.x, frame.y), frame.alpha);
    else
        Move(frame.x, frame.y);
}

void ButtonImpl::ShowAt(const wxPoint& pos, const int& alpha)
{
    // Recording the place in frame lets the next animation start from here rather than from a
    // stale frame.
    RecordPlace(frame, pos, alpha);
    PushFaceAt(pos, alpha);
}

void ButtonImpl::SetAlpha(const unsigned char& alpha)
{
    frame.alpha = alpha;
    frame.flags |= FRAME_ALPHA;
    PushFaceAt(GetPosition(), alpha);
}

void ButtonImpl::SetIcons(const wxVector<wxString>& paths) { iconPaths = paths; }

bool ButtonImpl::Edit() { return false; }

bool ButtonImpl::ShowNormalUnmade()
{
    // With no window there is no face to push, so only the timer is stopped and ShowNormal returns
    // with state untouched.
    if (HasWindow())
        return false;
    PressTimer->Stop();
    return true;
}

void ButtonImpl::ShowNormal()
{
    if (ShowNormalUnmade())
        return;
    PushFace(ITEM_STATE_NORMAL);
    state = ITEM_STATE_NORMAL;
    editTarget = false;
    PressTimer->Stop();
}

bool ButtonImpl::IsActive() { return state == ITEM_STATE_PRESSED; }

void ButtonImpl::OnEnterWindow(wxMouseEvent&)
{
    PushFace(ITEM_STATE_HOVER);
    state = ITEM_STATE_HOVER;
}

void ButtonImpl::OnLeaveWindow(wxMouseEvent&)
{
    PushFace(ITEM_STATE_NORMAL);
    state = ITEM_STATE_NORMAL;
}

void ButtonImpl::OnLeftDown(wxMouseEvent&)
{
    PushFace(ITEM_STATE_PRESSED);
    state = ITEM_STATE_PRESSED;
    // Ownership is taken before starting, so the single tick reaches this button.
    PressTimer->SetOwner(this);
    PressTimer->StartOnce(PressInterval);
    SoundManager::Play(SOUND_PRESS);
}

void ButtonImpl::OnLeftUp(wxMouseEvent&)
{
    PushFace(ITEM_STATE_HOVER);
    state = ITEM_STATE_HOVER;
    // A release before the tick cancels the long press; the pressed face gives way to hover.
    PressTimer->Stop();
}

void ButtonImpl::OnMotion(wxMouseEvent& event)
{
    // A drag past the press cancels the long press but leaves the pressed face in place.
    if (event.Dragging())
        PressTimer->Stop();
}

// Does nothing here; CatalogItem overrides it to hide its sub-menu.
void ButtonImpl::OnTimer(wxTimerEvent&) {}

void ButtonImpl::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    PushFace(ITEM_STATE_NORMAL);
    state = ITEM_STATE_NORMAL;
    // Unlike OnLeftUp, only releases the timer if this button owns it.
    ReleasePressTimer();
}

void ButtonImpl::SetBitmaps(Picture& normal, Picture& hover, Picture& press, const bool& redraw)
{
    // The DCs select the caller's pictures, so those must outlive their use here; CatalogItem
    // passes its own face sets.
    normalFace.SelectObject(normal);
    hoverFace.SelectObject(hover);
    pressFace.SelectObject(press);
    if (!redraw)
        return;
    // Items of a menu never opened own no X window and no image buffer: the
    // window takes its size for the menu's layout, and its first show pushes.
    if (!objectDC.HasPicture() && !IsShown()) {
        // FaceSize composes the face if needed; a zero-sized face leaves the window at its
        // previous size.
        const wxSize size = FaceSize(state);
        if (size.x > 0 && size.y > 0)
            SetSize(size);
        return;
    }
    PushFaceAt(GetPosition(), KeepAlpha);
}

void ButtonImpl::SetAction(int type, const wxString& cmd)
{
    actionType = type;
    command = cmd;
}

void ButtonImpl::LoadSettings()
{
    ConfigImpl* core = GetConfig(cfg::Core);
    LockingModeFlag = core->ReadBool(cfg::General, cfg::LockingMode, false);
    // PressIntervalFor turns the stored timeout into the wait given to StartOnce.
    PressInterval = PressIntervalFor(core->ReadLong(cfg::General, cfg::PressTimeout, 0));
}

const Picture& ButtonImpl::FrameAt(const Frames& frames, size_t i)
{
    // A shared empty picture stands in when there are no frames at all, so a reference can always
    // be returned.
    static const Picture none;
    if (i < frames.size() && frames[i].IsOk())
        return frames[i];
    // A missing or broken frame falls back to the first: with one frame, FrameAt(frames, 2)
    // returns frames[0].
    return frames.empty() ? none : frames[0];
}

const char* ButtonImpl::ReadNameAndIcons(wxXmlNode* node, wxXmlNode** next)
{
    if (!node)
        return "Error parsing xml, invalid XML node.";
    // ExpectFields fills head in the order of its field list: head[0] for name, head[1] for icon.
    wxXmlNode* head[2] = {}; // name, icon
    const char* fault = MenuXml::ExpectFields(node->GetChildren(),
                                              {{"name", "Error parsing xml, invalid item name."},
                                               {"icon", "Error parsing xml, invalid item icon."}},
                                              head);
    // The name is taken even when the icon is faulty, so a partly broken node still names the
    // item.
    if (head[0])
        ButtonImpl::SetName(MenuXml::Content(head[0]));
    if (fault)
        return fault;
    // Paths are stored in the order normal, hover, press, the order NewItemNode writes them back.
    wxXmlNode* faces[3] = {};
    fault = MenuXml::ExpectFields(head[1]->GetChildren(),
                                  {{"normal", "Error parsing xml, invalid normal icon."},
                                   {"hover", "Error parsing xml, invalid hover icon."},
                                   {"press", "Error parsing xml, invalid press icon."}},
                                  faces);
    if (fault)
        return fault;
    wxVector<wxString> paths;
    for (const wxXmlNode* face : faces)
        paths.push_back(MenuXml::Content(face));
    // Here iconPaths always ends with exactly three entries.
    iconPaths = paths;
    *next = head[1]->GetNext();
    return nullptr;
}

wxXmlNode* ButtonImpl::NewItemNode()
{
    // The caller owns the returned node and must attach or delete it.
    wxXmlNode* item = new wxXmlNode(wxXML_ELEMENT_NODE, "item");
    item->AddAttribute("id", wxString::Format("%d", GetId()));
    MenuXml::AddText(item, "name", name);
    wxXmlNode* icon = MenuXml::AddElement(item, "icon");
    static const char* const faces[3] = {"normal", "hover", "press"};
    for (size_t i = 0; i < 3; ++i)
        MenuXml::AddText(icon, faces[i], i < iconPaths.size() ? iconPaths[i] : wxString());
    return item;
}

void ButtonImpl::ChangeMenuKind(int kind)
{
    // Choosing the current kind keeps the existing menu and asks nothing.
    if (kind == GetMenuType())
        return;
    if (menu) {
        // Declining keeps the old menu and its kind.
        if (ShowConfirm(_("Are you sure to drop the old menu ?")) != wxYES)
            return;
        DeleteMenu();
    }
    CreateMenu(kind);
}
