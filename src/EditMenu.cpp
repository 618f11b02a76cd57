/*
 * Runs the edit pop-up for one item of a target menu at a time. It has a built-in modify button
 * and a row of action entries that slides out beside the button. Popup attaches, moves or hides
 * it. For a list-type target, the button sits hidden over the item and the row slides out at once.
 * Otherwise the button floats right of the item, with the indicator pointing at it. Every press
 * goes through OnPressStart, then either OnLongPress or OnSelect. pressHandled lets only the first
 * of those act. The target menu calls Forget through itemGoing before an item leaves.
 */
#include "EditMenu.h"

#include <wx/event.h>
#include <wx/intl.h>
#include <wx/timer.h>

#include "AppShared.h"
#include "BitmapManager.h"
#include "ButtonImpl.h"
#include "Indicator.h"
#include "ListItem.h"
#include "TrayItem.h"
#include "ZynLog.h"

// The row animator is anchored to modifyButton, so entries move with it. Only the button gets the
// timer and move handlers, so a long press or a move works only on the button.
EditMenu::EditMenu(MenuImpl* targetMenu)
    : MenuImpl(targetMenu->owner),
      modifyButton(new ListItem(owner, "Modify", wxDefaultPosition, BitmapManager::System(ICON_MODIFY),
                                BitmapManager::System(BITMAP_LIST))),
      targetMenu(targetMenu)
{
    popupAnimator.AddTarget(modifyButton);
    animator.anchor = modifyButton;
    modifyButton->Bind(wxEVT_LEFT_DOWN, &EditMenu::OnPressStart, this);
    modifyButton->Bind(wxEVT_LEFT_UP, &EditMenu::OnSelect, this);
    modifyButton->Bind(wxEVT_MOTION, &EditMenu::OnIgnoreMotion, this);
    modifyButton->Bind(wxEVT_TIMER, &EditMenu::OnLongPress, this);
    modifyButton->Bind(wxEVT_MOVE, &EditMenu::OnFollow, this);
    modifyButton->builtIn = true;
    modifyButton->SetAction(EDIT_MODIFY, wxString());
    // The destructor resets this callback first, so the target menu never calls into a destroyed
    // pop-up.
    targetMenu->itemGoing = [this](ButtonImpl* item) { Forget(item); };
}

// Entries are laid out left to right in the order appended: Add, Upper, Lower, Remove.
EditMenu* EditMenu::NewOrdering(MenuImpl* targetMenu)
{
    auto* editMenu = new EditMenu(targetMenu);
    editMenu->Append(_("Add"), EDIT_ADD, wxString(), ICON_ADD);
    editMenu->Append(_("Upper"), EDIT_UPPER, wxString(), ICON_UPPER);
    editMenu->Append(_("Lower"), EDIT_LOWER, wxString(), ICON_LOWER);
    editMenu->Append(_("Remove"), EDIT_REMOVE, wxString(), ICON_REMOVE);
    return editMenu;
}

EditMenu::~EditMenu()
{
    targetMenu->itemGoing = nullptr;
    Clear();
    modifyButton->Unbind(wxEVT_LEFT_DOWN, &EditMenu::OnPressStart, this);
    modifyButton->Unbind(wxEVT_LEFT_UP, &EditMenu::OnSelect, this);
    modifyButton->Unbind(wxEVT_MOTION, &EditMenu::OnIgnoreMotion, this);
    modifyButton->Unbind(wxEVT_TIMER, &EditMenu::OnLongPress, this);
    modifyButton->Unbind(wxEVT_MOVE, &EditMenu::OnFollow, this);
    popupAnimator.Stop();
    // The button is destroyed last, after its handlers are unbound and its pop-up animation has
    // stopped.
    modifyButton->Destroy();
}

Menuable* EditMenu::Append(const wxString& name, const int& type, const wxString& command, const int& icon)
{
    // Entries are children of modifyButton. If the animator refuses one, it is destroyed and
    // nothing is added to items.
    TrayItem* entry = new TrayItem(modifyButton, name, wxDefaultPosition, BitmapManager::System(icon));
    if (!animator.AddTarget(entry)) {
        entry->Destroy();
        return nullptr;
    }
    entry->parentMenu = this;
    entry->builtIn = true;
    entry->SetAction(type, command);
    if (type == ACTION_NONE)
        entry->UnsetToolTip(); // a spacer: its name is no word for the user
    entry->Bind(wxEVT_LEFT_DOWN, &EditMenu::OnPressStart, this);
    entry->Bind(wxEVT_LEFT_UP, &EditMenu::OnSelect, this);
    entry->Bind(wxEVT_MOTION, &EditMenu::OnIgnoreMotion, this);
    items.push_back(entry);
    return entry;
}

void EditMenu::UnbindItem(ButtonImpl* item)
{
    item->Unbind(wxEVT_LEFT_DOWN, &EditMenu::OnPressStart, this);
    item->Unbind(wxEVT_LEFT_UP, &EditMenu::OnSelect, this);
    item->Unbind(wxEVT_MOTION, &EditMenu::OnIgnoreMotion, this);
}

bool EditMenu::EditsList() const { return targetMenu->GetType() == MENU_TYPE_LIST; }

void EditMenu::Forget(ButtonImpl* item)
{
    // Only the current target matters; null or any other item is ignored.
    if (!item || target != item)
        return;
    target = nullptr;
    popupAnimator.Stop();
    popupAnimator.anchor = nullptr;
    // In list mode the button was given to the target item, so it is handed back to the menu's
    // owner before the item goes.
    if (owner)
        modifyButton->SetOwner(owner);
    LetGoOf(item);
}

bool EditMenu::Show(const bool& show) { return Popup(target, show); }

// Places the entries side by side from x, each at the same y, centred on the button using the
// first entry's height. A 40-pixel button and 24-pixel entries give y = button.y + 8. x moves on
// by each entry's width plus its horizontal margin. With KeepAlpha, entries are only moved, never
// shown.
void EditMenu::LayOutRow(int x, int alpha)
{
    if (items.empty())
        return;
    const wxPoint button = modifyButton->GetPosition();
    const int y = button.y + (modifyButton->GetSize().y - items[0]->GetSize().y) / 2;
    for (ButtonImpl* entry : items) {
        entry->ShowAt(wxPoint(x, y), alpha);
        if (alpha != KeepAlpha)
            entry->Show();
        x += entry->GetSize().x + entry->GetMargin().x;
    }
}

void EditMenu::SlideRowOut()
{
    // The entries are made from the button's toolkit window, and making it
    // reports a move whose follow lays the row out at rest: that must happen
    // before this layout, not in the middle of it, or the first entry starts
    // the slide from where it rests and the others end off by the slide.
    modifyButton->MakeWindow();
    // Each slide starts with the row fully transparent at the button's right edge. It then eases
    // to x at the button's offset and alpha 255.
    LayOutRow(modifyButton->GetPosition().x + modifyButton->GetSize().x, 0);
    targetFrame.x = modifyButton->GetOffset().x;
    targetFrame.alpha = 255;
    targetFrame.flags = FRAME_X | FRAME_ALPHA;
    Animate(animator, EFFECT_EASE_OUT, targetFrame);
    expanded = true;
}

bool EditMenu::Popup(ButtonImpl* item, const bool& show)
{
    if (!show) {
        // Hiding twice does nothing and returns false.
        if (!shown)
            return false;
        if (target) {
            // The pop-up no longer stands for the item, whichever menu it is in.
            target->editTarget = false;
            if (EditsList())
                target->ShowNormal();
        }
        target = nullptr;
        popupAnimator.anchor = nullptr;
        // List mode folds the row back toward the button's width at alpha 0 over half the usual
        // time. The other mode drops and fades the button instead and hides the entries at once.
        if (EditsList()) {
            modifyButton->Hide();
            targetFrame.x = modifyButton->GetSize().x;
            targetFrame.alpha = 0;
            targetFrame.flags = FRAME_X | FRAME_ALPHA;
            Animate(animator, EFFECT_EASE_IN | EFFECT_HALF, targetFrame);
        } else {
            popupFrame.alpha = 0;
            popupFrame.y = modifyButton->GetPosition().y + modifyButton->GetSize().y;
            popupFrame.flags = FRAME_Y | FRAME_ALPHA;
            Animate(popupAnimator, EFFECT_EASE_IN | EFFECT_HALF, popupFrame);
            HideIndicator();
            modifyButton->ShowNormal();
            for (ButtonImpl* entry : items)
                entry->Hide();
        }
        expanded = false;
        shown = false;
        return true;
    }

    // A null item shows nothing.
    if (!item)
        return false;
    // The button or an entry can never be a target: pointing at one closes any open pop-up
    // instead.
    if (item->builtIn) {
        if (shown)
            Popup(target, false);
        return false;
    }
    item->editTarget = true;
    // A new target resets the old one and collapses the row, so the row only comes back by a slide
    // or a long press.
    if (item != target) {
        if (target) {
            target->editTarget = false;
            if (EditsList())
                target->ShowNormal();
        }
        if (!EditsList())
            modifyButton->ShowNormal();
        for (ButtonImpl* entry : items)
            entry->Hide();
        expanded = false;
        target = item;
        popupAnimator.anchor = item;
    }
    const wxPoint at = item->GetPosition();
    const wxSize size = item->GetSize();
    // In list mode the hidden button takes the item's place, so the row slides out from the item's
    // right edge.
    if (EditsList()) {
        modifyButton->SetOwner(item);
        modifyButton->Raise();
        modifyButton->Move(at);
        modifyButton->Hide();
        if (!items.empty())
            SlideRowOut();
    } else {
        const int buttonHeight = modifyButton->GetSize().y;
        // Centres the button vertically on the item: a 48-pixel item and a 32-pixel button give 8.
        popupFrame.y = (size.y - buttonHeight) / 2;
        popupFrame.flags = FRAME_Y;
        // On first show the button starts one button height below the item's top, right of it past
        // both margins, at alpha 0. It then eases up into place and fades in.
        if (!shown) {
            modifyButton->ShowAt(
                wxPoint(at.x + size.x + item->GetMargin().x + indicator->GetMargin().x, at.y + buttonHeight), 0);
            popupFrame.alpha = 255;
            popupFrame.flags |= FRAME_ALPHA;
        }
        Animate(popupAnimator, EFFECT_EASE_OUT, popupFrame);
        modifyButton->Show();
        indicator->PointTo(item);
    }
    shown = true;
    return true;
}

void EditMenu::OnPressStart(wxMouseEvent& event)
{
    pressHandled = false;
    event.Skip();
}

void EditMenu::OnIgnoreMotion(wxMouseEvent&) {}

// Locking mode and an already handled press block the long press. Marking the press handled makes
// the release that follows do nothing.
void EditMenu::OnLongPress(wxTimerEvent& event)
{
    if (LockingModeFlag || pressHandled)
        return;
    pressHandled = true;
    if (target && !items.empty())
        SlideRowOut();
    event.Skip();
}

// Keeps the row beside the button while it moves, without changing alpha or showing hidden
// entries.
void EditMenu::OnFollow(wxMoveEvent& event)
{
    LayOutRow(modifyButton->GetPosition().x + modifyButton->GetOffset().x, KeepAlpha);
    event.Skip();
}

void EditMenu::OnSelect(wxMouseEvent& event)
{
    if (pressHandled || !target)
        return;
    pressHandled = true;
    // A sender that is not a ButtonImpl matches no action and falls to default.
    const ButtonImpl* button = dynamic_cast<ButtonImpl*>(event.GetEventObject());
    // Hiding forgets the target: keep it and its place first.
    ButtonImpl* item = target;
    // The index is taken before any hide or swap changes the target or the order.
    const unsigned i = targetMenu->IndexOf(item);
    switch (button ? button->actionType : 0) {
    case EDIT_MODIFY:
        Show(false);
        item->Edit();
        break;
    case EDIT_ADD:
        Show(false);
        targetMenu->Insert(i);
        break;
    case EDIT_UPPER:
        targetMenu->Swap(i, i - 1);
        // Popping up again on the same item moves the pop-up with it to its new place.
        Popup(item, true);
        break;
    case EDIT_LOWER:
        targetMenu->Swap(i, i + 1);
        Popup(item, true);
        break;
    case EDIT_REMOVE:
        // Removing the item's window must not take the marker and the button along.
        if (owner) {
            indicator->SetOwner(owner);
            modifyButton->SetOwner(owner);
        }
        // In list mode, or when deleting fails, the pop-up closes. Otherwise it moves to the item
        // now at i, or to the one before when the last was removed.
        if (!targetMenu->Delete(i) || EditsList()) {
            Show(false);
        } else if (ButtonImpl* next = targetMenu->GetItem(i) ? targetMenu->GetItem(i) : targetMenu->GetItem(i - 1)) {
            Popup(next, true);
        } else {
            ZLOG_ERROR("Error deleting item.");
            Show(false);
        }
        break;
    default:
        break;
    }
    event.Skip();
}
