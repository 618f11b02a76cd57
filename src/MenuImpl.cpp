/*
 * Base for the menus: items holds the rows in order, addressed from 1 with 0 meaning none, and the
 * animator keeps its targets in step with that order. columnHeight is the sum of the rows'
 * pitches. Adopt binds a row's mouse and timer handlers and adds its height; DestroyItem undoes
 * this and also clears selected, calls itemGoing and takes the indicator off the row. The
 * indicator marks the item whose sub-menu asks for one. pressPoint and pressHandled are set on
 * each press and read by the release, drag and long-press handlers.
 */
#include "MenuImpl.h"

#include <algorithm>

#include <wx/event.h>
#include <wx/intl.h>
#include <wx/timer.h>

#include "AppShared.h"
#include "BitmapManager.h"
#include "ButtonImpl.h"
#include "FadingItem.h"
#include "Indicator.h"
#include "WarningObject.h"
#include "ZynLog.h"

// scrolls decides whether adopted items are clipped to the view and get the wheel handler.
MenuImpl::MenuImpl(ZynObject* owner, bool scrolls)
    : owner(owner), indicator(new Indicator(owner, wxDefaultPosition, BitmapManager::System(ETC_INDICATOR))),
      scrolls(scrolls)
{
    animator.anchor = owner;
}

// Items are destroyed before the indicator, because DestroyItem still reads the indicator in
// LetGoOf.
MenuImpl::~MenuImpl()
{
    Clear();
    indicator->Destroy();
}

// Indices start at 1: with 3 items GetItem(3) is items[2], while GetItem(0) and GetItem(4) are
// null.
ButtonImpl* MenuImpl::GetItem(const unsigned& index) const
{
    return index == 0 || index > items.size() ? nullptr : items[index - 1];
}

Menuable* MenuImpl::OwnerAt(const unsigned& index) const { return GetItem(index); }

// Returns 0 for null or for an item that is not in this menu, and otherwise the 1-based position.
unsigned MenuImpl::IndexOf(const ButtonImpl* item) const
{
    if (!item)
        return 0;
    const auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? 0 : static_cast<unsigned>(it - items.begin()) + 1;
}

// The animator's targets are swapped first; if it refuses, the vector is left alone, so the two
// orders stay in step.
bool MenuImpl::Swap(const unsigned& i, const unsigned& j)
{
    if (!GetItem(i) || !GetItem(j)) {
        ZLOG_ERROR("Cannot swap menu item, specified index is Invalid.");
        return false;
    }
    if (!animator.SwapTargets(i, j)) {
        ZLOG_ERROR("Error deleting menu item, cannot swap animator target.");
        return false;
    }
    std::swap(items[i - 1], items[j - 1]);
    return true;
}

// Only checks that the index exists; the built-in and last-item rules are Deletable's, which
// callers apply.
bool MenuImpl::Delete(const unsigned& i)
{
    if (!GetItem(i)) {
        ZLOG_ERROR("Cannot delete menu item, specified index is Invalid.");
        return false;
    }
    if (!Remove(i)) {
        ZLOG_ERROR("Error deleting menu item, cannot remove animator target.");
        return false;
    }
    return true;
}

// The index must be valid. The animator target goes first, so a refusal leaves the item in place.
// Its pitch is taken off before the destroy, while its size can still be read.
bool MenuImpl::Remove(unsigned index)
{
    ButtonImpl* item = items[index - 1];
    if (!animator.RemoveTarget(item))
        return false;
    columnHeight -= Pitch(item);
    items.erase(items.begin() + (index - 1));
    DestroyItem(item);
    return true;
}

// Refuses a missing item, the only remaining item and any built-in item, and shows the warning in
// each of those cases.
bool MenuImpl::Deletable(unsigned i)
{
    const ButtonImpl* item = GetItem(i);
    if (item && GetCount() > 1 && !item->builtIn)
        return true;
    ShowWarning();
    return false;
}

bool MenuImpl::Swappable(unsigned i, unsigned j)
{
    const ButtonImpl* a = GetItem(i);
    const ButtonImpl* b = GetItem(j);
    if (a && b && !a->builtIn && !b->builtIn)
        return true;
    ShowWarning();
    return false;
}

// The list is swapped out before destroying, so any itemGoing callback runs while items is already
// empty. The indicator is handed back to the owner first.
void MenuImpl::Clear()
{
    if (owner)
        indicator->SetOwner(owner);
    std::vector<ButtonImpl*> dropped;
    dropped.swap(items);
    for (ButtonImpl* item : dropped)
        DestroyItem(item);
    animator.ClearTargets();
    columnHeight = 0;
}

bool MenuImpl::NeedsIndicator() { return false; }

// Does nothing while the indicator is hidden; selected may be null.
bool MenuImpl::UpdateIndicator()
{
    if (!indicator->IsShown())
        return false;
    indicator->PointTo(selected);
    return true;
}

// An item whose sub-menu wants an indicator gets it. Any other item fades the indicator out, and
// an item with a menu also hands the indicator back to the owner.
void MenuImpl::SelectItem(ButtonImpl* item)
{
    if (!item)
        return;
    if (item->menu && item->menu->NeedsIndicator()) {
        indicator->PointTo(item);
        return;
    }
    indicator->FadeOut();
    if (item->menu && owner)
        indicator->SetOwner(owner);
}

void MenuImpl::HideIndicator()
{
    indicator->FadeOut();
    if (owner)
        indicator->SetOwner(owner);
}

void MenuImpl::UnbindItem(ButtonImpl* item)
{
    // The wheel whether bound or not: an unbind of a handler never bound does nothing.
    item->Unbind(wxEVT_LEFT_DOWN, &MenuImpl::OnItemLeftDown, this);
    item->Unbind(wxEVT_LEFT_UP, &MenuImpl::OnItemLeftUp, this);
    item->Unbind(wxEVT_MOUSEWHEEL, &MenuImpl::OnItemWheel, this);
    item->Unbind(wxEVT_MOTION, &MenuImpl::OnItemMotion, this);
    item->Unbind(wxEVT_TIMER, &MenuImpl::OnItemLongPress, this);
}

// Index 0 appends the animator target and any other index inserts it there. The item itself is put
// in items by the caller (AppendItem or PushIn). On failure the item is already destroyed. Items
// of a scrolling menu must be FadingItems because of the cast.
bool MenuImpl::Adopt(ButtonImpl* item, unsigned index)
{
    if (!AddItemTarget(item, index))
        return false;
    item->parentMenu = this;
    if (scrolls)
        static_cast<FadingItem*>(item)->clipToView = true; // the items of a scrolling column fade at its view
    item->Bind(wxEVT_LEFT_DOWN, &MenuImpl::OnItemLeftDown, this);
    item->Bind(wxEVT_LEFT_UP, &MenuImpl::OnItemLeftUp, this);
    if (scrolls)
        item->Bind(wxEVT_MOUSEWHEEL, &MenuImpl::OnItemWheel, this);
    item->Bind(wxEVT_MOTION, &MenuImpl::OnItemMotion, this);
    item->Bind(wxEVT_TIMER, &MenuImpl::OnItemLongPress, this);
    columnHeight += Pitch(item);
    return true;
}

ButtonImpl* MenuImpl::AppendItem(ButtonImpl* item, int action)
{
    if (!Adopt(item, 0))
        return nullptr;
    item->builtIn = action >= ACTION_SUBMENU; // the built-in codes start at the sub-menu's
    items.push_back(item);
    return item;
}

// Edits first and then adopts; either failure destroys the item. It is not yet in items; PushIn
// puts it there.
ButtonImpl* MenuImpl::AdoptNew(ButtonImpl* item, unsigned index)
{
    return EditNewItem(item) && Adopt(item, index) ? item : nullptr;
}

// The index must name an existing item. The new item takes that item's place and all items from
// there down are restacked. For example, inserting at 2 of 3 puts the new item at old item 2's
// spot, and old items 2 and 3 each move down one pitch.
void MenuImpl::PushIn(ButtonImpl* item, unsigned index)
{
    const wxPoint at = items[index - 1]->GetPosition();
    items.insert(items.begin() + (index - 1), item);
    StackItems(index, GetCount(), at);
}

// The grab makes the release come to this same item. The press point is kept for the drag
// threshold, and pressHandled is reset for the new press.
void MenuImpl::OnItemLeftDown(wxMouseEvent& event)
{
    if (ButtonImpl* item = ItemOf(event))
        item->GrabPointer();
    pressPoint = event.GetPosition();
    pressHandled = false;
    event.Skip();
}

void MenuImpl::LetGoOf(ButtonImpl* item)
{
    // The indicator follows the item it marks: it must not follow a destroyed one.
    if (indicator->animator.anchor != item)
        return;
    // The indicator's motion is stopped and it loses its anchor before going back to the owner.
    indicator->animator.Stop();
    indicator->animator.anchor = nullptr;
    if (owner)
        indicator->SetOwner(owner);
}

// The order matters: the selection is cleared, itemGoing is told, the indicator is freed and the
// handlers are unbound, all while the item still exists, and only then is it destroyed.
void MenuImpl::DestroyItem(ButtonImpl* item)
{
    if (selected == item)
        selected = nullptr;
    if (itemGoing)
        itemGoing(item);
    LetGoOf(item);
    UnbindItem(item);
    item->Destroy();
}

// Horizontal wheels give 0. wheel adds up partial rotations and returns the whole notches.
int MenuImpl::WheelNotches(const wxMouseEvent& event)
{
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
        return 0;
    return wheel.Add(event.GetWheelRotation(), event.GetWheelDelta());
}

// A running animation is finished before the target list changes. On refusal the item is
// destroyed, so callers must not use it after false.
bool MenuImpl::AddItemTarget(ButtonImpl* item, unsigned index)
{
    animator.Finish();
    if (index == 0 ? animator.AddTarget(item) : animator.InsertTarget(item, index))
        return true;
    ZLOG_ERROR("Cannot add menu item, the animator refuses its target.");
    item->Destroy();
    return false;
}

bool MenuImpl::EditNewItem(ButtonImpl* item)
{
    item->parentMenu = this; // a sub-menu the editor makes finds its place through it
    if (item->Edit())
        return true;
    item->Destroy();
    return false;
}

// A release on a hidden (closing) menu is eaten: the press is marked used and the item shows its
// normal look again.
bool MenuImpl::DropsRelease(ButtonImpl* item)
{
    if (shown)
        return false;
    pressHandled = true;
    item->ShowNormal();
    return true;
}

// The press is marked used before the item checks, so even a refused long press stops the release
// from running the item. Built-in items also show the warning, and clipped items or items already
// being edited give null.
ButtonImpl* MenuImpl::LongPressedItem(const wxEvent& event)
{
    if (LockingModeFlag || pressHandled || !shown)
        return nullptr;
    pressHandled = true;
    ButtonImpl* item = ItemOf(event);
    if (!item)
        return nullptr;
    if (item->builtIn) {
        ShowWarning();
        return nullptr;
    }
    return item->clipped || item->editTarget ? nullptr : item;
}

int MenuImpl::Pitch(const ButtonImpl* item) { return item->GetSize().y + item->GetMargin().y; }

ButtonImpl* MenuImpl::ItemOf(const wxEvent& event) { return dynamic_cast<ButtonImpl*>(event.GetEventObject()); }

// Places items from..to inclusive, starting at at. When upward, it walks toward lower indices and
// each item goes one pitch above the one before it. Index 0 at either end does nothing. The loop
// stops at the first missing index, and since to is at least 1 the unsigned counter never wraps.
void MenuImpl::StackItems(unsigned from, unsigned to, wxPoint at, bool upward)
{
    if (from == 0 || to == 0)
        return;
    for (unsigned k = from; upward ? k >= to : k <= to; upward ? --k : ++k) {
        ButtonImpl* item = GetItem(k);
        if (!item)
            break;
        item->ShowAt(at, KeepAlpha);
        at.y += upward ? -Pitch(item) : Pitch(item);
    }
}

// Called after a removal. Scrolled to the end (last row shown, first hidden), the rows above the
// hole move down one pitch of the first row. Otherwise the rows from index on move up one such
// pitch; after deleting the last row, nothing moves.
void MenuImpl::CloseScrolledGap(unsigned index)
{
    if (items.empty())
        return;
    const ButtonImpl* first = items.front();
    const wxPoint top = first->GetPosition();
    if (items.back()->IsShown() && !first->IsShown()) {
        if (index > 1)
            StackItems(1, index - 1, wxPoint(top.x, top.y + Pitch(first)));
    } else if (index <= GetCount()) {
        StackItems(index, GetCount(), wxPoint(top.x, items[index - 1]->GetPosition().y - Pitch(first)));
    }
}
