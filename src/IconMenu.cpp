#include "IconMenu.h"

#include <cstdlib>

#include <wx/event.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "AppShared.h"
#include "BitmapManager.h"
#include "EditMenu.h"
#include "IconItem.h"
#include "InfoPanel.h"
#include "ZynLog.h"

namespace {

const uint32_t OpenEffect = EFFECT_LOCK | EFFECT_REVERSE | EFFECT_STAGGER | EFFECT_EASE_OUT;

// The items are far apart in memory: a pass over them asks for the next ones ahead.
void PrefetchAhead(const std::vector<ButtonImpl*>& items, size_t k)
{
    if (k + 8 < items.size()) {
        __builtin_prefetch(items[k + 8]);
        __builtin_prefetch(static_cast<Animatable*>(items[k + 8]));
    }
}

} // namespace

IconMenu::IconMenu(ZynObject* owner)
    : MenuImpl(owner, true),
      infoPanel(new InfoPanel(owner, "Information", wxDefaultPosition, Picture(), BitmapManager::System(BITMAP_PANEL)))
{
    editMenu = EditMenu::NewOrdering(this);
}

IconMenu::~IconMenu()
{
    delete editMenu;
    Clear(); // while the panel they may anchor is still there
    // After the items, which it may follow: when the owner itself is being
    // deleted, the toolkit deletes the panel at once.
    infoPanel->Destroy();
}

void IconMenu::UnbindItem(ButtonImpl* item)
{
    MenuImpl::UnbindItem(item);
    // The panel follows the item it shows: it must not follow a destroyed one.
    if (infoPanel->animator.anchor == item) {
        infoPanel->animator.Stop();
        infoPanel->animator.anchor = nullptr;
    }
}

bool IconMenu::Adopt(ButtonImpl* item, unsigned index)
{
    if (!MenuImpl::Adopt(item, index))
        return false;
    itemWidth = item->GetSize().x;
    return true;
}

IconItem* IconMenu::NewItem(const wxString& name, int icon)
{
    return new IconItem(owner, name, wxDefaultPosition, BitmapManager::System(icon),
                        BitmapManager::System(BITMAP_BUTTON));
}

Menuable* IconMenu::AppendNode(wxXmlNode* node) { return AppendItem(new IconItem(owner, node), ACTION_NONE); }

Menuable* IconMenu::Append(const wxString& name, const int& type, const wxString&, const int& icon)
{
    IconItem* item = NewItem(name, icon);
    if (!AppendItem(item, type))
        return nullptr;
    item->SetPanel(item->builtIn ? PANEL_BUILTIN : PANEL_NONE, wxString(), wxString());
    return item;
}

bool IconMenu::Insert(const unsigned& index)
{
    if (index == 0 || index > GetCount()) {
        ZLOG_ERROR("Cannot insert menu item, specified index is Invalid.");
        return false;
    }
    ButtonImpl* item = AdoptNew(NewItem(wxString::Format("Icon %u", GetCount() + 1), ETC_NULL), index);
    if (!item)
        return false;
    PushIn(item, index);
    if (shown)
        item->Show();
    return true;
}

bool IconMenu::Swap(const unsigned& i, const unsigned& j)
{
    if (!Swappable(i, j))
        return false;
    wxPoint top = items.front()->GetPosition();
    if (!MenuImpl::Swap(i, j))
        return false;
    // Each window still stands where it stood before the swap.
    ButtonImpl* atI = items[i - 1];
    ButtonImpl* atJ = items[j - 1];
    const wxPoint placeI = atI->GetPosition();
    const wxPoint placeJ = atJ->GetPosition();
    const int half = items.front()->GetSize().y / 2;
    const int scroll = SwapScroll(placeI.y + half, placeJ.y + half, ViewTop(), ViewBottom(), Slot());
    if (scroll != 0) {
        // An item partly out of view: the column scrolls a slot to bring it in, in its new order.
        top.y += scroll;
        StackItems(1, GetCount(), top);
    } else {
        atI->ShowAt(placeJ, KeepAlpha);
        atJ->ShowAt(placeI, KeepAlpha);
    }
    return true;
}

bool IconMenu::Delete(const unsigned& i)
{
    if (!Deletable(i) || !MenuImpl::Delete(i))
        return false;
    if (GetCount() <= MenuViewRows)
        StackItems(1, GetCount(), wxPoint(owner ? owner->GetPosition() : wxPoint()));
    else
        CloseScrolledGap(i);
    return true;
}

int IconMenu::Slot() const { return items.empty() ? 0 : Pitch(items.front()); }

int IconMenu::ViewTop() const { return owner ? owner->GetPosition().y : 0; }

int IconMenu::ViewBottom() const { return ViewTop() + static_cast<int>(MenuViewRows) * Slot(); }

int IconMenu::ClampTop(int top, int delta) const
{
    return ClampColumnTop(top, delta, columnHeight, ViewTop(), ViewBottom());
}

bool IconMenu::LeaveOut(size_t k, const wxPoint& start, int startAlpha, const wxPoint& end, int alpha)
{
    FadingItem* item = static_cast<FadingItem*>(items[k]);
    if (!item->RestsAt(end) || (startAlpha > 0 && !item->RestsAt(start)))
        return false;
    item->ShowAt(end, alpha);
    animator.leftOut[k] = 1;
    return true;
}

bool IconMenu::Show(const bool& show)
{
    if (items.empty() || shown == show || !owner)
        return false;
    const int count = static_cast<int>(GetCount());
    const wxPoint view = owner->GetPosition();
    const uint32_t effect = show ? OpenEffect : EFFECT_LOCK | EFFECT_STAGGER | EFFECT_EASE_IN;
    // A long column's animation takes each item to its end in one step: the
    // items that show nothing at either end are placed at their ends here, in
    // the one pass over the column, and the animator leaves them alone. At the
    // open's start every item is at alpha 0, so that holds for each item the
    // open leaves hidden: the last one, which starts at the view's top edge,
    // is no longer mapped here only for the first step to hide it (a map and
    // an unmap more for the compositor in the open's first frame).
    const bool accepted = animator.Accepts(effect);
    if (accepted)
        animator.FinishLeavingOut(); // the column read below stands whole
    const bool leaves = accepted && WinFX::Jumps(effect, animator.targets.size());
    animator.leftOut.assign(leaves ? animator.targets.size() : 0, 0);
    targetFrame.flags = FRAME_Y | FRAME_ALPHA;
    if (show) {
        shown = true; // the items placed below may map
        // The column slides down from above the owner, the last item first, into the view.
        const int drop = count * Slot();
        wxPoint at(view.x, view.y - drop);
        for (size_t k = 0; k < items.size(); ++k) {
            ButtonImpl* item = items[k];
            PrefetchAhead(items, k);
            item->ShowNormal();
            if (!(leaves && k > 0 && LeaveOut(k, at, 0, wxPoint(at.x, at.y + drop), 255)))
                item->ShowAt(at, 0);
            at.y += Pitch(item);
        }
        targetFrame.y = 0;
        targetFrame.alpha = 255;
    } else {
        targetFrame.y = -count * items.front()->GetSize().y;
        targetFrame.alpha = 0;
        // Each item ends where it stands, moved as the first one moves.
        const int rise = view.y + targetFrame.y - items.front()->GetPosition().y;
        for (size_t k = 1; leaves && k < items.size(); ++k) {
            PrefetchAhead(items, k);
            const wxPoint at = items[k]->GetPosition();
            LeaveOut(k, at, 255, wxPoint(at.x, at.y + rise), 0);
        }
    }
    Animate(animator, effect, targetFrame);
    if (!show) {
        HideIndicator();
        HideInfo();
        editMenu->Show(false);
        if (selected)
            selected->ShowNormal();
        selected = nullptr;
    }
    shown = show;
    return true;
}

bool IconMenu::Prepare()
{
    if (shown || !owner || items.empty())
        return false;
    // The places where items show in the first open and close: where the
    // opening slide ends, and where the closing one ends (above the owner by
    // the items' heights without their margins, which leaves some of a long
    // column in the view); where it starts no item shows (see Show). An item
    // pushed there at alpha 0 while hidden gets its windows and buffer, holds
    // its face until it maps, and the toolkit does its first-show work unseen.
    // Items that stay beyond the view stay without them. An item that gets no
    // window ends the readying, which would otherwise take it again at every
    // idle turn.
    const auto ready = [](ButtonImpl* item, const wxPoint& at) {
        item->ShowAt(at, 0);
        item->Ready();
        return item->HasWindow();
    };
    const int count = static_cast<int>(GetCount());
    const wxPoint top = owner->GetPosition();
    // An opening slide that takes the items in one after another takes each
    // of them through the view: all are readied, in its first row.
    if (!WinFX::Jumps(OpenEffect, items.size())) {
        for (ButtonImpl* item : items)
            if (!item->HasWindow())
                return ready(item, top);
        return false;
    }
    for (const int start : {top.y, top.y - count * items.front()->GetSize().y}) {
        wxPoint at(top.x, start);
        for (ButtonImpl* item : items) {
            if (!item->HasWindow() && IconViewFade(at.y, item->GetSize().y, top.y).place != EdgeFade::Outside)
                return ready(item, at);
            at.y += Pitch(item);
        }
    }
    return false;
}

void IconMenu::ShowInfo(IconItem* item)
{
    if (item && item->panelType == PANEL_NONE)
        infoPanel->FadeOut();
    else
        infoPanel->ShowItem(item);
}

void IconMenu::HideInfo() { infoPanel->FadeOut(); }

void IconMenu::DropSelection()
{
    editMenu->Show(false);
    if (selected)
        selected->ShowNormal();
    HideIndicator();
    HideInfo();
    selected = nullptr;
}

void IconMenu::OnItemLeftUp(wxMouseEvent& event)
{
    IconItem* item = dynamic_cast<IconItem*>(event.GetEventObject());
    if (!item)
        return;
    item->ReleasePointer();
    if (pressHandled || DropsRelease(item)) // the press became a drag or a long press, or the menu hides
        return;
    pressHandled = true;
    editMenu->Show(false);
    if (item->IsActive()) {
        // The item's own handler closes its sub-menu.
        HideIndicator();
        HideInfo();
        selected = nullptr;
    } else {
        if (selected && selected != item)
            selected->ShowNormal();
        SelectItem(item);
        ShowInfo(item);
        selected = item;
    }
    event.Skip();
}

void IconMenu::OnItemMotion(wxMouseEvent& event)
{
    ButtonImpl* item = ItemOf(event);
    if (!item || !event.LeftIsDown() || GetCount() <= MenuViewRows)
        return;
    if (!pressHandled) {
        if (std::abs(event.GetPosition().y - pressPoint.y) <= DragThreshold)
            return;
        DropSelection();
        pressHandled = true;
    }
    // The press point stays under the pointer, within the view's bounds.
    const wxPoint at = item->GetPosition();
    const int delta = wxGetMousePosition().y - pressPoint.y - at.y;
    StackItems(1, GetCount(), wxPoint(at.x, ClampTop(items.front()->GetPosition().y + delta, delta)));
    event.Skip();
}

void IconMenu::OnItemWheel(wxMouseEvent& event)
{
    if (!owner || GetCount() <= MenuViewRows || animator.IsRunning())
        return;
    const int notches = WheelNotches(event);
    if (notches == 0)
        return;
    DropSelection();
    const int step = Slot() * notches;
    targetFrame.flags = FRAME_Y;
    targetFrame.y = ClampTop(items.front()->GetPosition().y + step, step) - ViewTop();
    Animate(animator, EFFECT_EASE_OUT, targetFrame);
    event.Skip();
}

void IconMenu::OnItemLongPress(wxTimerEvent& event)
{
    ButtonImpl* item = LongPressedItem(event);
    if (!item)
        return;
    item->ShowNormal();
    if (selected && selected != item)
        selected->ShowNormal();
    selected = nullptr;
    HideIndicator();
    HideInfo();
    editMenu->Popup(item, true);
    event.Skip();
}
