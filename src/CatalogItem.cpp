/*
 * A catalog tab drawing two sets of three faces, plain (setA) and selected (setB), from a theme's
 * frame strip with its icon and name on each. Drawing is lazy: DrawFaces clears both sets and the
 * made flags, and SetFace draws one face on first request, which ComposeFace asks for whenever
 * ButtonImpl wants a face. The face field moves between plain, selected and open; selected and
 * open both show the selected set, and only opening or closing through SetOpen shows or hides the
 * sub-menu. Name and icon changes redraw both sets from scratch.
 */
#include "CatalogItem.h"

#include <wx/xml/xml.h>

#include "AppShared.h"
#include "IconSettingDialog.h"
#include "MenuImpl.h"
#include "MenuXml.h"
#include "ZynLog.h"

// The column of this tab's menu starts at the tab's right edge plus Margin.x: a tab at x 0 and 120
// wide puts its column at x 103.
const wxPoint CatalogItem::Margin(-17, -2);
const wxSize CatalogItem::IconSize(26, 26);

namespace {
// Text colours: the dark one on the normal face, the light one on hover and pressed faces.
constexpr uint32_t DarkText = 0xDD333333;
constexpr uint32_t LightText = 0xDDFFFFFF;
} // namespace

CatalogItem::CatalogItem(wxWindow* parent, const wxString& name, const wxPoint& pos, const Frames& icons,
                         const Frames& frames)
    : ButtonImpl(parent, name, pos), setA(3), setB(3)
{
    // UseSet(false, true) selects the plain set and either pushes it or, before any push, just
    // sizes the window.
    DrawFaces(icons, frames);
    UseSet(false, true);
}

CatalogItem::CatalogItem(wxWindow* parent, wxXmlNode* node)
    : ButtonImpl(parent, "Unknown", wxDefaultPosition), setA(3), setB(3)
{
    // SetNode comes first because name and icon paths are read from the node.
    SetNode(node);
    DrawFaces(IconsOf(iconPaths), BitmapManager::System(BITMAP_CATALOG));
    UseSet(false, true);
}

const wxPoint& CatalogItem::GetMargin() const { return Margin; }

Frames CatalogItem::IconsOf(const wxVector<wxString>& paths)
{
    // Fewer than three paths or an empty first one gives the help icon.
    if (paths.size() < 3 || paths[0].empty())
        return BitmapManager::System(ICON_HELP);
    return BitmapManager::LoadIconSet(paths[0], paths[1], paths[2], IconSize);
}

void CatalogItem::DrawFaces(const Frames& icons, const Frames& frames)
{
    faceIcons = icons;
    faceFrames = frames;
    // Every face is cut to the first frame's size, which FaceSize reports for all states.
    faceSize = FrameAt(frames, 0).GetSize();
    for (size_t k = 0; k < 3; ++k) {
        setA[k] = Picture();
        setB[k] = Picture();
    }
    // Six flags: entries 0 to 2 for the plain set, 3 to 5 for the selected one.
    for (bool& m : made)
        m = false;
}

const Picture& CatalogItem::SetFace(bool selectedSet, size_t k)
{
    Frames& set = selectedSet ? setB : setA;
    // For example, the pressed face of the selected set uses made[5].
    bool& done = made[(selectedSet ? 3 : 0) + k];
    if (done)
        return set[k];
    done = true;
    const wxRect rect(wxPoint(0, 0), faceSize);
    // The icon sits at x 35, centred in height: a 40-high face with a 26-high icon puts it at y 7.
    const wxPoint iconAt(35, (rect.height - FrameAt(faceIcons, 0).GetHeight()) / 2);
    // The text starts at x 70; in a 40-high face its point is at y 25.
    const wxPoint textAt(70, rect.height / 2 + 5);
    // A theme with only the plain set uses it for the selected one too.
    const Picture& source = selectedSet && k + 3 < faceFrames.size() && faceFrames[k + 3].IsOk()
                                ? faceFrames[k + 3]
                                : FrameAt(faceFrames, k);
    set[k] = source.GetSubPicture(rect);
    // A face whose frame is unusable stays empty, and its flag keeps it so until DrawFaces runs
    // again.
    if (set[k].IsOk()) {
        BitmapDC canvas(set[k]);
        if (FrameAt(faceIcons, k).IsOk())
            canvas.BlendBitmap(FrameAt(faceIcons, k), iconAt, 255);
        canvas.DrawGlyphText(name, textAt, k == 0 ? DarkText : LightText, DefaultTextSize);
    }
    return set[k];
}

void CatalogItem::ComposeFace(int32_t itemState)
{
    const size_t k = itemState == ITEM_STATE_HOVER ? 1 : itemState == ITEM_STATE_PRESSED ? 2 : 0;
    // The set in use is told by whether the normal DC holds setB's first picture; hover maps to
    // face 1, pressed to 2, the rest to 0.
    SetFace(normalFace.GetPicture() == &setB[0], k);
}

// One size for every state, whichever face is asked for.
wxSize CatalogItem::FaceSize(int32_t) { return faceSize; }

void CatalogItem::UseSet(bool selectedSet, bool redraw)
{
    Frames& set = selectedSet ? setB : setA;
    SetBitmaps(set[0], set[1], set[2], redraw);
}

void CatalogItem::Redraw(const wxVector<wxString>& paths)
{
    DrawFaces(IconsOf(paths), BitmapManager::System(BITMAP_CATALOG));
    // A selected or open tab keeps the selected set after the redraw.
    UseSet(face != FACE_PLAIN, true);
}

void CatalogItem::SetName(const wxString& newName)
{
    // Also skips the redraw while the window is being made, not only the rename.
    if (IsMakingWindow())
        return;
    ButtonImpl::SetName(newName);
    Redraw(iconPaths);
}

void CatalogItem::SetIcons(const wxVector<wxString>& paths)
{
    Redraw(paths);
    if (&paths != &iconPaths)
        iconPaths = paths;
    // Pads with empty paths or cuts, so NewItemNode and IconsOf always see three.
    iconPaths.resize(3);
}

void CatalogItem::SetSelected(bool on)
{
    // Selecting an open tab keeps it open; deselecting any non-plain tab, open or not, returns it
    // to plain.
    if (on && face == FACE_PLAIN) {
        UseSet(true, true);
        face = FACE_SELECTED;
    } else if (!on && face != FACE_PLAIN) {
        UseSet(false, true);
        face = FACE_PLAIN;
    }
}

void CatalogItem::SetOpen(bool open)
{
    if (open && face != FACE_OPEN) {
        if (menu)
            menu->Show(true);
        face = FACE_OPEN;
        UseSet(true, true);
    } else if (!open && face == FACE_OPEN) {
        if (menu)
            menu->Show(false);
        // The base ShowNormal pushes the normal face and stops the timer; the selected set is then
        // selected and pushed over it.
        ButtonImpl::ShowNormal();
        face = FACE_SELECTED;
        UseSet(true, true);
    }
}

void CatalogItem::ShowNormal()
{
    // No redraw here: the base ShowNormal below pushes the plain set's normal face.
    UseSet(false, false);
    face = FACE_PLAIN;
    if (menu)
        menu->Show(false);
    ButtonImpl::ShowNormal();
}

bool CatalogItem::IsActive() { return face == FACE_OPEN; }

void CatalogItem::OnLeaveWindow(wxMouseEvent& event)
{
    if (face == FACE_OPEN) // the open tab keeps its look
        return;
    ButtonImpl::OnLeaveWindow(event);
}

void CatalogItem::OnLeftUp(wxMouseEvent& event)
{
    // While an alert is open the release neither opens nor closes the tab.
    if (ModalOpenFlag)
        return;
    // Each release toggles the tab between open and closed.
    SetOpen(face != FACE_OPEN);
    ButtonImpl::OnLeftUp(event);
}

void CatalogItem::OnTimer(wxTimerEvent& event)
{
    // The long-press tick hides the sub-menu before the base handler runs.
    if (menu)
        menu->Show(false);
    ButtonImpl::OnTimer(event);
}

bool CatalogItem::Edit()
{
    // Cancel changes nothing; otherwise name, icons and menu kind are applied in that order, the
    // last possibly asking to drop the old menu.
    IconSettingDialog dialog(AsDialogParent(), IconSettingDialog::ITEM_KIND_CATALOG);
    dialog.SetItemName(name);
    dialog.SetIconPaths(iconPaths);
    dialog.SetSubMenuType(GetMenuType());
    dialog.EnableOptionPanels(true);
    if (dialog.ShowModal() == wxID_CANCEL)
        return false;
    SetName(dialog.GetItemName());
    SetIcons(dialog.GetIconPaths());
    ChangeMenuKind(dialog.GetSubMenuType());
    return true;
}

// Built-in tabs are not written out.
wxXmlNode* CatalogItem::GetNode() { return builtIn ? nullptr : NewItemNode(); }

void CatalogItem::SetNode(wxXmlNode* node)
{
    wxXmlNode* next = nullptr;
    // A faulty node is logged, and whatever was read before the fault, such as the name, is kept.
    if (const char* fault = ReadNameAndIcons(node, &next))
        ZLOG_ERROR("%s", fault);
}
