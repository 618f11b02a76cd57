/*
 * Gives an object an optional sub-menu that it owns and deletes on destruction. Menus are made
 * through one installable maker function. They are built from a menu element, each item then
 * building its own nested menu up to MaxMenuDepth levels, and saved back as a menu element with a
 * type attribute that holds each item's node.
 */
#include "Menuable.h"

#include <utility>

#include <wx/xml/xml.h>

#include "AppShared.h"
#include "BitmapManager.h"
#include "MenuImpl.h"
#include "MenuXml.h"
#include "ZynLog.h"
#include "ZynObject.h"

Menuable::~Menuable() { DeleteMenu(); }

void Menuable::DeleteMenu()
{
    delete menu;
    menu = nullptr;
}

// 0 means no menu, which CreateMenu also takes as a request for none.
int Menuable::GetMenuType() const { return menu ? menu->GetType() : 0; }

// Null when the object is not also a ZynObject.
ZynObject* Menuable::OwnerWindow() { return dynamic_cast<ZynObject*>(this); }

namespace {

Menuable::MenuMaker Maker = nullptr;

MenuImpl* MakeMenu(int type, ZynObject* owner)
{
    wxASSERT_MSG(Maker, "no maker of menus is installed");
    return Maker ? Maker(type, owner) : nullptr;
}

} // namespace

// Returns the maker that was in place before, so a caller can put it back.
Menuable::MenuMaker Menuable::SetMenuMaker(MenuMaker maker)
{
    std::swap(Maker, maker);
    return maker;
}

// Refuses to replace an existing menu and returns null for type 0.
MenuImpl* Menuable::CreateMenu(int type)
{
    if (menu) {
        ZLOG_ERROR("Cannot create menu, already existed.");
        return nullptr;
    }
    if (type == 0)
        return nullptr;
    menu = MakeMenu(type, OwnerWindow());
    if (!menu) {
        ZLOG_ERROR("Cannot create menu, invalid menu type.");
        return nullptr;
    }
    // A new menu is never empty: it starts with a placeholder the user can edit.
    menu->Append("Unkonwn", ACTION_NONE, wxString(), type == MENU_TYPE_ICON ? ETC_NULL : ICON_HELP);
    return menu;
}

bool Menuable::BuildMenu(wxXmlNode* node) { return BuildMenu(node, 1); }

// The depth check comes after the element check, so with a MaxMenuDepth of 3 a menu element at
// depth 4 fails. A non-item child stops the build with false and keeps the items made so far.
// Items the menu refuses are skipped, and an item's nested menu that fails is logged while loading
// goes on.
bool Menuable::BuildMenu(wxXmlNode* node, int depth)
{
    if (menu) {
        ZLOG_ERROR("Cannot build menu, menu already existed.");
        return false;
    }
    if (!MenuXml::Expect(node, "menu")) {
        ZLOG_ERROR("Error parsing xml, invalid menu node.");
        return false;
    }
    if (depth > MaxMenuDepth) {
        ZLOG_ERROR("Error parsing xml, menus nested deeper than %d levels.", MaxMenuDepth);
        return false;
    }
    menu = MakeMenu(static_cast<int>(MenuXml::Number(node->GetAttribute("type"))), OwnerWindow());
    if (!menu) {
        ZLOG_ERROR("Error parsing xml, invalid menu type.");
        return false;
    }
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (!MenuXml::Expect(child, "item")) {
            ZLOG_ERROR("Error parsing xml, invalid menu item.");
            return false;
        }
        Menuable* item = menu->AppendNode(child);
        if (!item)
            continue;
        for (wxXmlNode* sub = child->GetChildren(); sub; sub = sub->GetNext()) {
            if (!MenuXml::Expect(sub, "menu") || item->BuildMenu(sub, depth + 1))
                continue;
            const ZynObject* window = dynamic_cast<ZynObject*>(item); // an item: its name
            ZLOG_ERROR("Cannot build menu of '%s'.", window ? window->GetName() : wxString());
        }
    }
    return true;
}

// Each item supplies its own node, and an item with none is skipped. An item's sub-menu is saved
// into its node before the node is linked. The whole menu element is added to parent last, with
// one walk of parent's list.
bool Menuable::SaveMenu(wxXmlNode* parent)
{
    if (!parent || !menu)
        return false;
    wxXmlNode* element = new wxXmlNode(wxXML_ELEMENT_NODE, "menu");
    element->AddAttribute("type", wxString::Format("%d", menu->GetType()));
    // Each item goes after the last one: AddChild walks the whole list, which
    // for a menu of thousands of items took most of the time of the save.
    wxXmlNode* last = nullptr;
    for (unsigned i = 1; i <= menu->GetCount(); ++i) {
        Menuable* item = menu->OwnerAt(i);
        wxXmlNode* itemNode = item->GetNode();
        if (!itemNode)
            continue;
        item->SaveMenu(itemNode);
        element->InsertChildAfter(itemNode, last);
        last = itemNode;
    }
    parent->AddChild(element);
    return true;
}
