// The base of the launcher's menus: a container of item buttons (each a layered
// window of its own) animated as one, with the selection indicator and an
// optional edit pop-up. Items are numbered from 1; 0 means none.
#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

#include "Animatable.h"
#include "LauncherLayout.h"
#include "WinFX.h"

class ButtonImpl;
class EditMenu;
class Indicator;
class Menuable;
class ZynObject;
class wxEvent;
class wxMouseEvent;
class wxTimerEvent;
class wxXmlNode;

enum MenuType { MENU_TYPE_ICON = 1, MENU_TYPE_CATALOG = 2, MENU_TYPE_LIST = 3, MENU_TYPE_EDIT = 4 };

class MenuImpl {
public:
    // A menu that scrolls holds a column that may be longer than its view: its
    // items are clipped to the view and the wheel scrolls it.
    explicit MenuImpl(ZynObject* owner, bool scrolls = false);
    MenuImpl(const MenuImpl&) = delete;
    MenuImpl& operator=(const MenuImpl&) = delete;

    virtual int GetType() = 0;
    // Shows or hides the menu with its animation; false when there was nothing to do.
    virtual bool Show(const bool& show) = 0;
    // Makes, ahead of the first show, what that show would make for one more
    // item it maps (face, windows, buffer), so that it only maps it; true when
    // it readied one (there may be more), false when none is left to ready or
    // the menu is shown. One at a time: each costs the toolkit a few round trips.
    virtual bool Prepare() { return false; }
    // Makes an item of the menu's kind from an item element and appends it; nullptr when refused.
    virtual Menuable* AppendNode(wxXmlNode* node) = 0;
    // Makes and appends an item; the built-in action codes (from ACTION_SUBMENU on) make it built in.
    virtual Menuable* Append(const wxString& name, const int& type, const wxString& command, const int& icon) = 0;
    // Lets the user edit a new item and puts it before the item at index.
    virtual bool Insert(const unsigned& index) = 0;
    virtual bool Swap(const unsigned& i, const unsigned& j);
    virtual bool Delete(const unsigned& i);
    virtual void Clear();
    // True when the item owning this menu is marked by its menu's indicator while this menu is open.
    virtual bool NeedsIndicator();
    // Points a shown indicator at the selected item again.
    virtual bool UpdateIndicator();
    virtual ~MenuImpl();

    ButtonImpl* GetItem(const unsigned& index) const;
    // The item at index as a sub-menu owner (its Menuable part); nullptr as GetItem.
    Menuable* OwnerAt(const unsigned& index) const;
    unsigned IndexOf(const ButtonImpl* item) const;
    unsigned GetCount() const { return static_cast<unsigned>(items.size()); }
    // Marks the item with the indicator, or fades the indicator, as the item's sub-menu needs.
    void SelectItem(ButtonImpl* item);
    void HideIndicator();

    std::vector<ButtonImpl*> items;
    ZynObject* owner;
    Indicator* indicator;
    // The edit pop-up, made and deleted by the kinds of menu that have one.
    EditMenu* editMenu = nullptr;
    // Told of each item about to be destroyed: the edit pop-up sets it to let go of its target.
    std::function<void(ButtonImpl*)> itemGoing;
    ButtonImpl* selected = nullptr;
    WinFX animator;
    AnimationFrame targetFrame;
    bool shown = false;
    bool pressHandled = true;
    // Where the last press on an item was, in the item.
    wxPoint pressPoint;
    // The heights and margins of the items summed: the length of the column.
    int columnHeight = 0;
    const bool scrolls;

protected:
    // Bound on every item the menu takes in; they run before the item's own
    // handlers. The defaults keep the event from the item: motion that drags no
    // column must not reach it, where it would cancel a long press.
    void OnItemLeftDown(wxMouseEvent& event);
    virtual void OnItemLeftUp(wxMouseEvent&) {}
    virtual void OnItemMotion(wxMouseEvent&) {}
    virtual void OnItemWheel(wxMouseEvent&) {}
    virtual void OnItemLongPress(wxTimerEvent&) {}

    // Takes a new item into the animator (before index, or at the end for 0) and
    // binds the menu's handlers on it; false (the item destroyed) when refused.
    virtual bool Adopt(ButtonImpl* item, unsigned index);
    // Adopts item at the end, built in when action is a built-in code; nullptr when refused.
    ButtonImpl* AppendItem(ButtonImpl* item, int action);
    // Lets the user edit a new item and adopts it before index (checked by the
    // caller); it is not in items yet. nullptr when cancelled or refused.
    ButtonImpl* AdoptNew(ButtonImpl* item, unsigned index);
    // Puts an adopted item at index: the one there and those below move down a slot.
    void PushIn(ButtonImpl* item, unsigned index);
    // Takes the item at index (valid) out of the animator, the column and the
    // screen; false when the animator keeps it (it runs).
    bool Remove(unsigned index);
    // Whether item i may be deleted: it exists, is not built in and is not the
    // last one; the warning shows when not.
    bool Deletable(unsigned i);
    // Whether items i and j exist and neither is built in; the warning shows when not.
    bool Swappable(unsigned i, unsigned j);
    // Removes the menu's own handlers from an item before it is destroyed.
    virtual void UnbindItem(ButtonImpl* item);
    // The indicator stops following an item about to be destroyed.
    void LetGoOf(ButtonImpl* item);
    // Unbinds, forgets and destroys (deferred) one item window.
    void DestroyItem(ButtonImpl* item);
    // Whole wheel notches of a vertical wheel event; horizontal wheels give 0.
    int WheelNotches(const wxMouseEvent& event);

    // Gives the animator a new item's target, last (index 0) or before target index.
    // A running animation is brought to its end first, since the animator takes no
    // target while it runs and an accepted edit must not be lost; a refusal is
    // logged and destroys the item (false).
    bool AddItemTarget(ButtonImpl* item, unsigned index);
    // Lets the user edit a new item for this menu; a cancelled one is destroyed (false).
    bool EditNewItem(ButtonImpl* item);
    // A menu that is hiding, or hidden, opens nothing: a release on one of its items
    // (still on screen while it fades) uses up the press and puts the item back to
    // its normal face. True when the release must go no further.
    bool DropsRelease(ButtonImpl* item);
    // The press timer ran out on the item of event: uses up the press in hand and
    // answers the item the edit pop-up may open on. nullptr while the launcher is
    // locked, the menu hides or no press is in hand (the press stays unused), and for a built-in
    // item (after the warning), a clipped one or the pop-up's own target.
    ButtonImpl* LongPressedItem(const wxEvent& event);
    // From an item to the next one in a column: its height plus its vertical margin.
    static int Pitch(const ButtonImpl* item);
    // The item an item event came from; nullptr for any other window.
    static ButtonImpl* ItemOf(const wxEvent& event);
    // Places the items from..to (1-based) one below the other from at, keeping their
    // alpha; upward runs from..to towards the first item, each above the one before.
    void StackItems(unsigned from, unsigned to, wxPoint at, bool upward = false);
    // Closes the gap item index left in a column longer than its view: a column
    // scrolled to its end keeps its end and the items above come down, otherwise
    // the items below move up (none when the last item went).
    void CloseScrolledGap(unsigned index);

private:
    WheelAccumulator wheel;
};
