/*
 * Draws and runs one row of a list menu. Each face is built from a frame of the list background,
 * the row's icon and its name. Recompose rebuilds the faces whenever the name or icon paths
 * change. A row reads its name, icons and action from an XML node and writes them back unless it
 * is built in. Its timer disables it and shows a third background frame until ShowNormal enables
 * it again, and Edit changes everything through a dialog.
 */
#include "ListItem.h"

#include <wx/utils.h>
#include <wx/window.h>
#include <wx/xml/xml.h>

#include "AppShared.h"
#include "IconSettingDialog.h"
#include "MenuXml.h"
#include "ZynLog.h"

const wxPoint ListItem::Margin(8, -2);
const wxPoint ListItem::Offset(15, 0);
const wxSize ListItem::IconSize(26, 26);

namespace {
constexpr uint32_t DarkText = 0xDD333333;
constexpr uint32_t LightText = 0xDDFFFFFF;
} // namespace

ListItem::ListItem(wxWindow* parent, const wxString& name, const wxPoint& pos, const Frames& icons, const Frames& background)
    : FadingItem(parent, name, pos)
{
    TakeFaces(icons, background, true);
}

ListItem::ListItem(wxWindow* parent, wxXmlNode* node) : FadingItem(parent, "Unknown", wxDefaultPosition)
{
    SetNode(node);
    Recompose();
}

const wxPoint& ListItem::GetMargin() const { return Margin; }

const wxPoint& ListItem::GetOffset() const { return Offset; }

Picture ListItem::DrawFace(size_t k) const
{
    // The icon's place comes from frame 0 for every face, so it does not move between frames: a
    // face 36 high and an icon 26 high put it at (15, 5).
    const Picture& icon = FrameAt(faceIcons, 0);
    const wxPoint iconAt(Offset.x, (faceSize.y - icon.GetHeight()) / 2);
    // A missing background frame yields a picture that is not ok, which is returned undrawn.
    Picture face = FrameAt(faceBackground, k).GetSubPicture(wxRect(wxPoint(0, 0), faceSize));
    if (!face.IsOk())
        return face;
    BitmapDC canvas(face);
    if (FrameAt(faceIcons, k).IsOk())
        canvas.BlendBitmap(FrameAt(faceIcons, k), iconAt, 255);
    // Frame 0 gets dark text and the others light; the text starts a third across and 5 below the
    // middle, so a 300 by 36 face puts it at (100, 23).
    canvas.DrawGlyphText(name, wxPoint(faceSize.x / 3, faceSize.y / 2 + 5), k == 0 ? DarkText : LightText, DefaultTextSize);
    return face;
}

void ListItem::Recompose()
{
    // An empty list or an empty first path falls back to the system help icon.
    const Frames icons = iconPaths.empty() || iconPaths[0].empty()
                             ? BitmapManager::System(ICON_HELP)
                             : BitmapManager::LoadIconSet(iconPaths[0], iconPaths[1], iconPaths[2], IconSize);
    // Only a row clipped to its view redraws its state at once, at its present place and full
    // alpha.
    if (!clipToView) {
        TakeFaces(icons, BitmapManager::System(BITMAP_LIST), true);
        return;
    }
    TakeFaces(icons, BitmapManager::System(BITMAP_LIST), false);
    RefreshState(GetPosition(), 255);
}

void ListItem::SetName(const wxString& newName)
{
    if (IsMakingWindow())
        return;
    ButtonImpl::SetName(newName);
    Recompose();
}

void ListItem::SetIcons(const wxVector<wxString>& paths)
{
    // Passing iconPaths itself skips the copy; resize pads with empty paths or trims to the three
    // that Recompose indexes.
    if (&paths != &iconPaths)
        iconPaths = paths;
    iconPaths.resize(3);
    Recompose();
}

EdgeFade ListItem::ViewFade(const wxPoint& pos, const wxWindow& parent)
{
    // The fade is judged against the vertical middle of the parent window.
    const int mid = parent.GetPosition().y + parent.GetSize().y / 2;
    return ListBandFade(pos.y, faceSize.y, Margin.y, mid);
}

void ListItem::OnEnterWindow(wxMouseEvent& event)
{
    // The wheel reaches the window under the pointer on X: no focus is taken.
    ApplyPendingFade();
    ButtonImpl::OnEnterWindow(event);
}

void ListItem::OnLeaveWindow(wxMouseEvent& event)
{
    // A disabled row ignores the leave; OnLeftUp sends it later when the pointer has gone.
    if (!IsEnabled())
        return;
    ApplyPendingFade();
    ButtonImpl::OnLeaveWindow(event);
}

void ListItem::OnLeftUp(wxMouseEvent& event)
{
    if (ModalOpenFlag)
        return;
    ButtonImpl::OnLeftUp(event);
    // The row's action ran before this (a box may have been up, the row disabled):
    // a pointer that left meanwhile sent its leave to a disabled row, which never saw it.
    if (!GetScreenRect().Contains(wxGetMousePosition()))
        ButtonImpl::OnLeaveWindow(event);
}

void ListItem::OnTimer(wxTimerEvent& event)
{
    // A disabled window gets no release: the grab of the press must go first.
    ReleasePointer();
    // Frame 2 of the list background, cut to the face size, replaces the face while the row is
    // disabled.
    Disable();
    fadeBitmap = FrameAt(BitmapManager::System(BITMAP_LIST), 2).GetSubPicture(wxRect(wxPoint(0, 0), faceSize));
    fadeCanvas.SelectObject(fadeBitmap);
    if (fadeBitmap.IsOk())
        objectDC.Update(fadeBitmap, false);
    ButtonImpl::OnTimer(event);
}

void ListItem::ShowNormal()
{
    if (ShowNormalUnmade())
        return;
    // When ShowNormalUnmade handles the row nothing else happens; otherwise the Disable from
    // OnTimer is undone here.
    Enable();
    ButtonImpl::ShowNormal();
}

bool ListItem::Run()
{
    // A made-up release ends the press state before the action runs; the result is the action's.
    wxMouseEvent release(wxEVT_LEFT_UP);
    ButtonImpl::OnLeftUp(release);
    return RunAction(actionType, command);
}

bool ListItem::Edit()
{
    IconSettingDialog dialog(AsDialogParent(), IconSettingDialog::ITEM_KIND_LIST);
    dialog.SetItemName(name);
    dialog.SetIconPaths(iconPaths);
    dialog.SetActionType(actionType);
    dialog.SetActionCommand(command);
    dialog.EnableOptionPanels(true);
    if (dialog.ShowModal() == wxID_CANCEL)
        return false;
    // ButtonImpl::SetName skips Recompose; SetIcons below recomposes once, with the new name.
    ButtonImpl::SetName(dialog.GetItemName());
    SetIcons(dialog.GetIconPaths());
    SetAction(dialog.GetActionType(), dialog.GetActionCommand());
    return true;
}

wxXmlNode* ListItem::GetNode()
{
    // Built-in rows write nothing, because Build appends them again on each load.
    if (builtIn)
        return nullptr;
    wxXmlNode* item = NewItemNode();
    wxXmlNode* action = MenuXml::AddElement(item, "action");
    MenuXml::AddText(action, "type", wxString::Format("%d", actionType));
    MenuXml::AddCData(action, "command", command);
    return item;
}

namespace {

// The action codes a row may carry in the file: none, the four kinds of target, and a widget switch.
bool StoredAction(long type) { return (type >= ACTION_NONE && type <= ACTION_COMMAND) || type == ACTION_PLUGIN; }

} // namespace

void ListItem::SetNode(wxXmlNode* node)
{
    wxXmlNode* next = nullptr;
    // ExpectGroup fills these in order; field[0] is checked for null before use.
    wxXmlNode* field[2] = {}; // type, command
    const char* fault = ReadNameAndIcons(node, &next);
    if (!fault)
        fault = MenuXml::ExpectGroup(next, {"action", "Error parsing xml, invalid item action."},
                                     {{"type", "Error parsing xml, invalid action type."},
                                      {"command", "Error parsing xml, invalid action command."}},
                                     field);
    // A type read is judged before a missing command is told.
    long value = field[0] ? MenuXml::Number(MenuXml::Content(field[0])) : long{ACTION_NONE};
    // A type outside the stored codes falls back to ACTION_NONE and is logged before any
    // structural fault.
    if (field[0] && !StoredAction(value)) {
        ZLOG_ERROR("Error parsing xml, invalid action type value.");
        value = ACTION_NONE;
    }
    // Any fault leaves the row's action as it was.
    if (fault) {
        ZLOG_ERROR("%s", fault);
        return;
    }
    SetAction(static_cast<int>(value), MenuXml::Content(field[1]));
}
