/*
 * An icon button in the launcher menu. Each face is drawn from a background frame with an icon
 * centred on it. The item also keeps three icon paths and the settings of an information panel. A
 * click toggles an attached sub-menu, which the leave handler, the timer and ShowNormal also check
 * or reset through subMenuOpen. Items read from XML get their name, icons and panel through
 * SetNode. GetNode writes them back, and Edit applies the settings dialog's answers.
 */
#include "IconItem.h"

#include <wx/xml/xml.h>

#include "AppShared.h"
#include "IconSettingDialog.h"
#include "MenuImpl.h"
#include "MenuXml.h"
#include "ZynLog.h"

const wxPoint IconItem::Margin(6, 6);
const wxSize IconItem::IconSize(46, 46);

namespace {
// The box that a panel image is scaled into when SetPanel loads it.
const wxSize PanelImageBox(220, 220);
} // namespace

IconItem::IconItem(wxWindow* parent, const wxString& name, const wxPoint& pos, const Frames& icons, const Frames& background)
    : FadingItem(parent, name, pos)
{
    TakeFaces(icons, background, true);
}

IconItem::IconItem(wxWindow* parent, wxXmlNode* node) : FadingItem(parent, "Unknown", wxDefaultPosition)
{
    // SetNode runs first because the faces are built from iconPaths as it leaves them. If the node
    // fails to parse, IconsOf falls back to the null frames.
    SetNode(node);
    TakeFaces(IconsOf(iconPaths), BitmapManager::System(BITMAP_BUTTON), true);
}

const wxPoint& IconItem::GetMargin() const { return Margin; }

Frames IconItem::IconsOf(const wxVector<wxString>& paths)
{
    // Fewer than three paths, or an empty normal path, gives the system null frames. For example,
    // {"", "h.png", "p.png"} yields ETC_NULL.
    if (paths.size() < 3 || paths[0].empty())
        return BitmapManager::System(ETC_NULL);
    return BitmapManager::LoadIconSet(paths[0], paths[1], paths[2], IconSize);
}

Picture IconItem::DrawFace(size_t k) const
{
    const Picture& icon = FrameAt(faceIcons, 0);
    // Frame 0's size centres the icon for every k. For example, with a 58x58 face and a 46x46
    // icon, iconAt is (6,6).
    const wxPoint iconAt((faceSize.x - icon.GetWidth()) / 2, (faceSize.y - icon.GetHeight()) / 2);
    Picture face = FrameAt(faceBackground, k).GetSubPicture(wxRect(wxPoint(0, 0), faceSize));
    // The icon is blended only when both the cropped background and icon frame k are valid.
    // Otherwise the face is returned as cropped.
    if (face.IsOk() && FrameAt(faceIcons, k).IsOk()) {
        BitmapDC canvas(face);
        canvas.BlendBitmap(FrameAt(faceIcons, k), iconAt, 255);
    }
    return face;
}

void IconItem::SetIcons(const wxVector<wxString>& paths)
{
    const Frames icons = IconsOf(paths);
    if (clipToView) {
        TakeFaces(icons, BitmapManager::System(BITMAP_BUTTON), false);
        RefreshState(GetPosition(), 255);
    } else {
        TakeFaces(icons, BitmapManager::System(BITMAP_BUTTON), true);
    }
    // Guards against self-assignment when the caller passes iconPaths itself.
    if (&paths != &iconPaths)
        iconPaths = paths;
    // Pads a short list with empty paths and drops any beyond three, so index 0 to 2 can always be
    // read.
    iconPaths.resize(3);
}

EdgeFade IconItem::ViewFade(const wxPoint& pos, const wxWindow& parent)
{
    return IconViewFade(pos.y, faceSize.y, parent.GetPosition().y);
}

void IconItem::SetPanel(const int& type, const wxString& description, const wxString& image)
{
    panelType = type;
    panelDescription = description;
    panelImagePath = image;
    // An empty path skips loading. Either an empty path or a failed load falls back to frame 0 of
    // ETC_DEFAULT.
    panelImage = image.empty() ? Picture() : BitmapManager::LoadScaledBitmap(image, PanelImageBox);
    if (!panelImage.IsOk())
        panelImage = FrameAt(BitmapManager::System(ETC_DEFAULT), 0);
}

void IconItem::ShowNormal()
{
    // When ShowNormalUnmade reports true, the method returns early and subMenuOpen keeps its
    // value.
    if (ShowNormalUnmade())
        return;
    subMenuOpen = false;
    if (menu)
        menu->Show(false);
    ButtonImpl::ShowNormal();
}

bool IconItem::IsActive() { return subMenuOpen; }

void IconItem::OnEnterWindow(wxMouseEvent& event)
{
    // The wheel reaches the window under the pointer on X: no focus is taken.
    ApplyPendingFade();
    ButtonImpl::OnEnterWindow(event);
}

void IconItem::OnLeaveWindow(wxMouseEvent& event)
{
    // With the sub-menu open, the base leave handler is not called, so the item keeps its state.
    if (subMenuOpen)
        return;
    ApplyPendingFade();
    ButtonImpl::OnLeaveWindow(event);
}

void IconItem::OnLeftUp(wxMouseEvent& event)
{
    // Clicks are ignored while IconSettingDialog::ShowModal holds ModalOpenFlag, so the sub-menu
    // does not toggle under the editor.
    if (ModalOpenFlag)
        return;
    ApplyPendingFade();
    subMenuOpen = !subMenuOpen;
    if (menu)
        menu->Show(subMenuOpen);
    ButtonImpl::OnLeftUp(event);
}

void IconItem::OnTimer(wxTimerEvent& event)
{
    subMenuOpen = false;
    ButtonImpl::OnTimer(event);
}

bool IconItem::Edit()
{
    IconSettingDialog dialog(AsDialogParent(), IconSettingDialog::ITEM_KIND_ICON);
    dialog.SetItemName(name);
    dialog.SetIconPaths(iconPaths);
    dialog.SetSubMenuType(GetMenuType());
    dialog.SetPanelType(panelType);
    dialog.SetPanelDescription(panelDescription);
    dialog.SetPanelImage(panelImagePath);
    dialog.EnableOptionPanels(true);
    // Cancel leaves the item untouched; only OK applies the dialog's values.
    if (dialog.ShowModal() == wxID_CANCEL)
        return false;
    SetName(dialog.GetItemName());
    SetIcons(dialog.GetIconPaths());
    SetPanel(dialog.GetPanelType(), dialog.GetPanelDescription(), dialog.GetPanelImage());
    ChangeMenuKind(dialog.GetSubMenuType());
    return true;
}

wxXmlNode* IconItem::GetNode()
{
    // Built-in items are not written; the caller gets nullptr.
    if (builtIn)
        return nullptr;
    wxXmlNode* item = NewItemNode();
    wxXmlNode* panel = MenuXml::AddElement(item, "panel");
    // The panel type is written as decimal text, which SetNode reads back through MenuXml::Number.
    MenuXml::AddText(panel, "type", wxString::Format("%d", panelType));
    MenuXml::AddCData(panel, "descrip", panelDescription);
    MenuXml::AddText(panel, "image", panelImagePath);
    return item;
}

void IconItem::SetNode(wxXmlNode* node)
{
    wxXmlNode* next = nullptr;
    // The slots are filled in the order the ExpectGroup list below names them.
    wxXmlNode* field[3] = {}; // type, description, image
    const char* fault = ReadNameAndIcons(node, &next);
    if (!fault)
        fault = MenuXml::ExpectGroup(next, {"panel", "Error parsing xml, invalid item panel."},
                                     {{"type", "Error parsing xml, invalid panel type."},
                                      {"descrip", "Error parsing xml, invalid panel description."},
                                      {"image", "Error parsing xml, invalid panel image."}},
                                     field);
    // On any fault, the error is logged and the panel settings are left as they were.
    if (fault) {
        ZLOG_ERROR("%s", fault);
        return;
    }
    SetPanel(static_cast<int>(MenuXml::Number(MenuXml::Content(field[0]))), MenuXml::Content(field[1]),
             MenuXml::Content(field[2]));
}
