/*
 * A column of catalog tabs placed to the right of its owner, with items numbered from 1 and
 * selected pointing at the chosen tab. Insert and Delete turn the count, the selected index and
 * the target index into a ColumnShift, then restack the affected items from the changed item's old
 * position and move the selection. Show slides the column up into place while fading it in, or
 * fades it out; a click dims the other tabs and scrolls the clicked one to the owner's middle, and
 * a long press closes tabs and opens the ordering edit menu, which this menu owns.
 */
#include "CatalogMenu.h"

#include <wx/event.h>
#include <wx/timer.h>

#include "AppShared.h"
#include "BitmapManager.h"
#include "CatalogItem.h"
#include "EditMenu.h"
#include "ZynLog.h"

namespace {
// The alpha of the items beside the clicked one.
constexpr unsigned char DimmedAlpha = 150;

// Null for an event whose object is not a catalog tab, which the handlers treat as nothing to do.
CatalogItem* CatalogItemOf(const wxEvent& event) { return dynamic_cast<CatalogItem*>(event.GetEventObject()); }
} // namespace

// The ordering menu belongs to this menu and is deleted with it.
CatalogMenu::CatalogMenu(ZynObject* owner) : MenuImpl(owner) { editMenu = EditMenu::NewOrdering(this); }

CatalogMenu::~CatalogMenu() { delete editMenu; }

CatalogItem* CatalogMenu::NewItem(const wxString& name, int icon)
{
    return new CatalogItem(owner, name, wxDefaultPosition, BitmapManager::System(icon),
                           BitmapManager::System(BITMAP_CATALOG));
}

// Tabs read from a node carry no action.
Menuable* CatalogMenu::AppendNode(wxXmlNode* node) { return AppendItem(new CatalogItem(owner, node), ACTION_NONE); }

Menuable* CatalogMenu::Append(const wxString& name, const int& type, const wxString&, const int& icon)
{
    return AppendItem(NewItem(name, icon), type);
}

unsigned CatalogMenu::SelectedIndex() const
{
    // When IndexOf yields 0 the last index is reported: with five tabs, 5.
    const unsigned s = IndexOf(selected);
    return s == 0 ? GetCount() : s;
}

void CatalogMenu::Select(unsigned index)
{
    // Does nothing when GetItem yields null.
    if (CatalogItem* item = static_cast<CatalogItem*>(GetItem(index))) {
        item->SetSelected(true);
        selected = item;
    }
}

void CatalogMenu::Apply(const ColumnShift& shift, const wxPoint& at)
{
    // A shift with first 0 has nothing to restack.
    if (shift.first != 0)
        StackItems(shift.first, shift.last, at, shift.upward);
}

void CatalogMenu::Undim()
{
    for (ButtonImpl* item : items)
        item->SetAlpha(255);
}

bool CatalogMenu::Insert(const unsigned& index)
{
    // Index must lie within 1 to the count; a new tab cannot go after the last one.
    if (index == 0 || index > GetCount()) {
        ZLOG_ERROR("Cannot insert menu item, specified index is Invalid.");
        return false;
    }
    // Named after the count before insertion: with four tabs, "Item 5".
    ButtonImpl* item = AdoptNew(NewItem(wxString::Format("Item %u", GetCount() + 1), ICON_HELP), index);
    if (!item)
        return false;
    const unsigned count = GetCount();
    const ColumnShift shift = CatalogInsertShift(count, SelectedIndex(), index);
    // The position is read before insertion, where the new tab will stand.
    const wxPoint at = items[index - 1]->GetPosition();
    // The old selection is cleared before the vector changes so shift.select names an index of the
    // new order.
    if (shift.select != 0 && selected)
        static_cast<CatalogItem*>(selected)->SetSelected(false);
    items.insert(items.begin() + (index - 1), item);
    if (shift.select != 0)
        Select(shift.select);
    Apply(shift, at);
    // Only a shown column shows the new tab at once.
    if (shown)
        item->Show();
    return true;
}

bool CatalogMenu::Swap(const unsigned& i, const unsigned& j)
{
    // MenuImpl::Swap exchanges the entries; the screen positions are then exchanged so the tabs
    // trade places.
    if (!Swappable(i, j) || !MenuImpl::Swap(i, j))
        return false;
    CatalogItem* atI = static_cast<CatalogItem*>(items[i - 1]);
    CatalogItem* atJ = static_cast<CatalogItem*>(items[j - 1]);
    const wxPoint placeI = atI->GetPosition();
    const wxPoint placeJ = atJ->GetPosition();
    atI->ShowAt(placeJ, KeepAlpha);
    atJ->ShowAt(placeI, KeepAlpha);
    // The selection stays at its place on the screen.
    if (selected == atI || selected == atJ) {
        static_cast<CatalogItem*>(selected)->SetSelected(false);
        Select(selected == atI ? j : i);
    }
    return true;
}

bool CatalogMenu::Delete(const unsigned& index)
{
    if (!Deletable(index))
        return false;
    // The shift is computed from the count and selection before the removal.
    const ColumnShift shift = CatalogDeleteShift(GetCount(), SelectedIndex(), index);
    // Read before Remove, which may delete the tab.
    const wxPoint at = GetItem(index)->GetPosition();
    if (!Remove(index)) {
        ZLOG_ERROR("Error deleting menu item, cannot remove animator target.");
        return false;
    }
    if (shift.select != 0)
        Select(shift.select);
    Apply(shift, at);
    return true;
}

bool CatalogMenu::Show(const bool& show)
{
    // Returns false when empty, already in the requested state or ownerless.
    if (items.empty() || shown == show || !owner)
        return false;
    if (!show) {
        shown = false;
        HideIndicator();
        editMenu->Show(false);
        if (selected && selected->menu)
            selected->menu->Show(false);
        // Hiding changes only alpha, staggered in reverse order.
        targetFrame.alpha = 0;
        targetFrame.flags = FRAME_ALPHA;
        Animate(animator, EFFECT_LOCK | EFFECT_REVERSE | EFFECT_STAGGER | EFFECT_EASE_IN, targetFrame);
        return true;
    }
    // A hidden owner has no place beside it: the column stays hidden, and says so.
    if (!owner->IsShown())
        return false;
    shown = true;
    const ButtonImpl* first = items.front();
    const int count = static_cast<int>(GetCount());
    // Centres the first tab on the owner: an owner 60 high and tabs 40 high give 10.
    const int endY = (owner->GetSize().y - first->GetSize().y) / 2;
    targetFrame.y = endY;
    targetFrame.alpha = 255;
    targetFrame.flags = FRAME_Y | FRAME_ALPHA;
    // The column rises from twice its item height per item below its place.
    wxPoint start(owner->GetPosition().x + owner->GetSize().x + owner->GetMargin().x,
                  owner->GetPosition().y + endY + 2 * first->GetSize().y * count);
    for (ButtonImpl* item : items) {
        // Each tab is reset, placed transparent at its start and shown, the next one Pitch below.
        item->ShowNormal();
        item->ShowAt(start, 0);
        item->Show();
        start.y += Pitch(item);
    }
    Animate(animator, EFFECT_LOCK | EFFECT_STAGGER | EFFECT_EASE_OUT, targetFrame);
    // The first tab is selected each time the column opens.
    Select(1);
    return true;
}

void CatalogMenu::OnItemLeftUp(wxMouseEvent& event)
{
    CatalogItem* item = CatalogItemOf(event);
    if (!item)
        return;
    item->ReleasePointer();
    // pressHandled lets one release be handled once; DropsRelease can discard a release as well.
    if (pressHandled || DropsRelease(item))
        return;
    pressHandled = true;
    editMenu->Show(false);
    const bool placed = !items.empty() && owner && owner->IsShown();
    if (item->IsActive()) {
        // The item's own handler closes its sub-menu.
        if (placed)
            Undim();
        HideIndicator();
    } else {
        if (selected && selected != item)
            selected->ShowNormal();
        // A hidden tab is not scrolled to; the others are simply undimmed.
        if (placed && !item->IsShown()) {
            Undim();
        } else if (placed) {
            // The clicked tab stays opaque, the others dim to 150.
            for (ButtonImpl* other : items)
                other->SetAlpha(other == item ? 255 : DimmedAlpha);
            // Scrolls the clicked item to the middle of the owner.
            targetFrame.y = (owner->GetSize().y - item->GetSize().y) / 2 + items.front()->GetPosition().y -
                            item->GetPosition().y;
            // Owner 60 high, tabs 40 high, first tab at y 100 and clicked tab at y 180 give a
            // target of 10 + 100 - 180 = -70.
            targetFrame.flags = FRAME_Y;
            Animate(animator, EFFECT_EASE_OUT | EFFECT_HALF, targetFrame);
        }
        SelectItem(item);
    }
    // Set even for the active tab, so a later click compares against it.
    selected = item;
    event.Skip();
}

void CatalogMenu::OnItemLongPress(wxTimerEvent& event)
{
    CatalogItem* item = static_cast<CatalogItem*>(LongPressedItem(event));
    if (!item)
        return;
    // Closing the pressed tab and the selected one before the edit menu pops up keeps their
    // sub-menus from staying open beside it.
    item->SetOpen(false);
    if (selected && selected != item)
        static_cast<CatalogItem*>(selected)->SetOpen(false);
    if (!items.empty() && owner && owner->IsShown())
        Undim();
    HideIndicator();
    editMenu->Popup(item, true);
    event.Skip();
}
