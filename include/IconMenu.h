// The icon menu: a column of icon items at its owner's place, with the
// information panel of the selected item and an edit pop-up. The root menu of
// the launcher is one. A column longer than five items scrolls, by dragging
// and by the wheel, inside a view of five slots from the owner's y down.
#pragma once

#include "MenuImpl.h"

class IconItem;
class InfoPanel;
class wxMouseEvent;
class wxTimerEvent;

class IconMenu : public MenuImpl {
public:
    explicit IconMenu(ZynObject* owner);
    ~IconMenu() override;

    int GetType() override { return MENU_TYPE_ICON; }
    bool Show(const bool& show) override;
    bool Prepare() override;
    Menuable* AppendNode(wxXmlNode* node) override;
    Menuable* Append(const wxString& name, const int& type, const wxString& command, const int& icon) override;
    bool Insert(const unsigned& index) override;
    bool Swap(const unsigned& i, const unsigned& j) override;
    bool Delete(const unsigned& i) override;

    // Shows the panel for the item, or fades it out when the item has none.
    void ShowInfo(IconItem* item);
    void HideInfo();

    InfoPanel* infoPanel;
    int itemWidth = 0;

protected:
    void OnItemLeftUp(wxMouseEvent& event) override;
    void OnItemWheel(wxMouseEvent& event) override;
    void OnItemMotion(wxMouseEvent& event) override;
    void OnItemLongPress(wxTimerEvent& event) override;
    bool Adopt(ButtonImpl* item, unsigned index) override;
    void UnbindItem(ButtonImpl* item) override;

private:
    // A new item of the menu with the button background.
    IconItem* NewItem(const wxString& name, int icon);
    // The height of one row of the column: the first item's height and margin.
    int Slot() const;
    // The five-slot view: from the owner's y down.
    int ViewTop() const;
    int ViewBottom() const;
    // The new top of the column moved by delta, kept over the five-slot view.
    int ClampTop(int top, int delta) const;
    // Places item k at end with alpha and leaves it out of the animation about
    // to start, when it shows nothing at either end: hidden at end, and hidden
    // or at alpha 0 at start (the animation takes it from one to the other in
    // a single step): true when it did.
    bool LeaveOut(size_t k, const wxPoint& start, int startAlpha, const wxPoint& end, int alpha);
    // Closes the edit pop-up and drops the selection with its marks (drag, wheel).
    void DropSelection();
};
