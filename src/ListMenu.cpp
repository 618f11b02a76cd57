/*
 * Runs a scrolling list menu whose rows stand in a column just right of the owner window. While
 * the rows fit in MenuViewRows the column is centred on the owner; past that it scrolls by drag or
 * wheel, with ClampTop bounding the top row. Show slides the column up and fades it in, or drops
 * and fades it out, through the shared animator and targetFrame. The mouse handlers share
 * pressPoint and pressHandled with MenuImpl::OnItemLeftDown, so each press ends as only one of a
 * run, a drag or a long press. A long press opens an edit popup for the row and records it in
 * selected; any scroll or release clears it.
 */
#include "ListMenu.h"

#include <cstdlib>

#include <wx/intl.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "AppShared.h"
#include "BitmapManager.h"
#include "EditMenu.h"
#include "Indicator.h"
#include "ListItem.h"
#include "SoundManager.h"
#include "ZynLog.h"

// Passes true for scrolls, so MenuImpl clips each row to the view and binds the wheel. When the
// owner is itself a menu item, ownerMenu is the menu holding it, and Recentre asks that menu to
// move its indicator.
ListMenu::ListMenu(ZynObject* owner) : MenuImpl(owner, true)
{
    if (const Menuable* holder = dynamic_cast<Menuable*>(owner))
        ownerMenu = holder->parentMenu;
    // The popup is owned here and deleted in the destructor; its entries carry the EDIT_ codes
    // that the edit actions use.
    editMenu = new EditMenu(this);
    editMenu->Append(_("Modify"), EDIT_MODIFY, wxString(), ICON_MODIFY);
    editMenu->Append(_("Add"), EDIT_ADD, wxString(), ICON_ADD);
    editMenu->Append("SPACER", ACTION_NONE, wxString(), ETC_ICON_SPACER);
    editMenu->Append(_("Remove"), EDIT_REMOVE, wxString(), ICON_REMOVE);
}

ListMenu::~ListMenu() { delete editMenu; }

// Builds a row that is not yet adopted: the chosen system icon, plus BITMAP_LIST as its second
// bitmap.
ListItem* ListMenu::NewRow(const wxString& name, int icon)
{
    return new ListItem(owner, name, wxDefaultPosition, BitmapManager::System(icon),
                        BitmapManager::System(BITMAP_LIST));
}

// Rows read from XML go through AppendItem with ACTION_NONE, so the built-in test there sees no
// action code.
Menuable* ListMenu::AppendNode(wxXmlNode* node) { return AppendItem(new ListItem(owner, node), ACTION_NONE); }

// If AppendItem fails, the row has already been destroyed in AddItemTarget, so it is not touched
// again. The action is set only on a row that was adopted.
Menuable* ListMenu::Append(const wxString& name, const int& type, const wxString& command, const int& icon)
{
    ListItem* row = NewRow(name, icon);
    if (!AppendItem(row, type))
        return nullptr;
    row->SetAction(type, command);
    return row;
}

// Index must name an existing row (1..count). The new row goes in before it, so Insert can never
// add past the last row. The default name counts the new row: with 3 rows it is "Icon 4". AdoptNew
// runs the row's editor first, and a cancelled edit destroys the row and returns false.
bool ListMenu::Insert(const unsigned& index)
{
    if (index == 0 || index > GetCount()) {
        ZLOG_ERROR("Cannot insert menu item, specified index is Invalid.");
        return false;
    }
    ButtonImpl* row = AdoptNew(NewRow(wxString::Format("Icon %u", GetCount() + 1), ICON_HELP), index);
    if (!row)
        return false;
    PushIn(row, index);
    if (GetCount() <= MenuViewRows)
        Recentre();
    return true;
}

// Deletable refuses the last remaining row and built-in rows. A list that now fits is re-centred;
// a scrolled one only closes the hole.
bool ListMenu::Delete(const unsigned& index)
{
    if (!Deletable(index) || !MenuImpl::Delete(index))
        return false;
    if (GetCount() <= MenuViewRows) {
        Recentre();
        return true;
    }
    CloseScrolledGap(index);
    return true;
}

// Left edge of the rows: the owner's right edge plus the owner's margin and the indicator's
// margin, which leaves room for the indicator between them.
int ListMenu::ListX() const
{
    return owner->GetPosition().x + owner->GetSize().x + owner->GetMargin().x + indicator->GetMargin().x;
}

int ListMenu::Mid() const { return owner->GetPosition().y + owner->GetSize().y / 2; }

// ListCentreOffset gives the top row's offset from the owner's top. Every row is then restacked
// from that point, and the parent menu's indicator is moved to follow.
void ListMenu::Recentre()
{
    if (items.empty() || !owner)
        return;
    const ButtonImpl* first = items.front();
    const int y = owner->GetPosition().y +
                  ListCentreOffset(owner->GetSize().y, static_cast<int>(GetCount()), Pitch(first), first->GetMargin().y);
    StackItems(1, GetCount(), wxPoint(ListX(), y));
    if (ownerMenu)
        ownerMenu->UpdateIndicator();
}

// The top row may only move within a band of the indicator's height centred on the owner. For
// example, with Mid 300 and a 40 px indicator the band runs from 280 to 320.
int ListMenu::ClampTop(int first, int delta) const
{
    const int half = indicator->imageSize.y / 2;
    return ClampColumnTop(first, delta, columnHeight, Mid() - half, Mid() + half);
}

void ListMenu::DropSelection()
{
    editMenu->Show(false);
    selected = nullptr;
}

// Returns false for an empty list or when the list is already in the asked state. The frame's y is
// measured from the owner's top, as OnItemWheel shows.
bool ListMenu::Show(const bool& show)
{
    if (items.empty() || shown == show)
        return false;
    const ButtonImpl* first = items.front();
    const int count = static_cast<int>(GetCount());
    if (!show) {
        HideIndicator();
        editMenu->Show(false);
        targetFrame.alpha = 0;
        targetFrame.y = count * first->GetSize().y;
        targetFrame.flags = FRAME_Y | FRAME_ALPHA;
        Animate(animator, EFFECT_LOCK | EFFECT_EASE_IN | EFFECT_HALF, targetFrame);
        shown = false;
        return true;
    }
    // Opening needs a visible owner. A hidden owner leaves shown false and plays no sound.
    if (!owner || !owner->IsShown())
        return false;
    SoundManager::Play(SOUND_LIST_OPEN);
    shown = true; // the rows placed below may map
    const int endY = ListCentreOffset(owner->GetSize().y, count, Pitch(first), first->GetMargin().y);
    targetFrame.y = endY;
    targetFrame.alpha = 255;
    targetFrame.flags = FRAME_Y | FRAME_ALPHA;
    // The list rises from one row height per row below its place.
    wxPoint start(ListX(), owner->GetPosition().y + endY + count * first->GetSize().y);
    for (ButtonImpl* row : items) {
        row->ShowNormal();
        row->ShowAt(start, 0);
        start.y += Pitch(row);
    }
    Animate(animator, EFFECT_LOCK | EFFECT_EASE_OUT, targetFrame);
    shown = true;
    return true;
}

// The grab from the press is released first, so it is let go even when this release does nothing.
// A press already used by a drag or long press, or one made while the list is hidden, runs
// nothing.
void ListMenu::OnItemLeftUp(wxMouseEvent& event)
{
    ListItem* row = dynamic_cast<ListItem*>(event.GetEventObject());
    if (row)
        row->ReleasePointer();
    if (pressHandled || !row || DropsRelease(row))
        return;
    pressHandled = true;
    DropSelection();
    row->Run();
    event.Skip();
}

// Drags only scroll while the button is down and the rows overflow the view. Up to DragThreshold
// pixels from the press point the motion still counts as a possible click.
void ListMenu::OnItemMotion(wxMouseEvent& event)
{
    ButtonImpl* row = ItemOf(event);
    if (!row || !event.LeftIsDown() || GetCount() <= MenuViewRows)
        return;
    if (!pressHandled) {
        if (std::abs(event.GetPosition().y - pressPoint.y) <= DragThreshold)
            return;
        pressHandled = true;
    }
    DropSelection();
    const wxPoint at = row->GetPosition();
    // Distance from where the grabbed point of the row is to where the pointer is. For example, a
    // row at y 200 grabbed 10 px in, with the pointer at 230, gives 20, so the column moves down
    // 20.
    const int delta = wxGetMousePosition().y - pressPoint.y - at.y;
    StackItems(1, GetCount(), wxPoint(at.x, ClampTop(items.front()->GetPosition().y + delta, delta)));
    event.Skip();
}

// Each whole notch moves the column by one owner height, clamped by ClampTop, then animates there.
// Partial rotations build up in WheelNotches until they make a notch.
void ListMenu::OnItemWheel(wxMouseEvent& event)
{
    if (GetCount() <= MenuViewRows)
        return;
    const int notches = WheelNotches(event);
    if (notches == 0)
        return;
    DropSelection();
    const int step = owner->GetSize().y * notches;
    const int first = ClampTop(items.front()->GetPosition().y + step, step);
    targetFrame.y = first - owner->GetPosition().y;
    targetFrame.flags = FRAME_Y;
    Animate(animator, EFFECT_EASE_OUT, targetFrame);
    event.Skip();
}

// LongPressedItem has already marked the press used, so the release that follows runs nothing.
// selected keeps the row for the edit actions.
void ListMenu::OnItemLongPress(wxTimerEvent& event)
{
    ButtonImpl* row = LongPressedItem(event);
    if (!row)
        return;
    selected = row;
    editMenu->Popup(row, true);
    event.Skip();
}
