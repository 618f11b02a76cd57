// The maker of the launcher's menu kinds. It stands above the kinds and above
// Menuable, which makes every sub-menu through the maker the launcher installs
// (Menuable::SetMenuMaker).
#pragma once

class MenuImpl;
class ZynObject;

// A new menu of the type (MENU_TYPE_ICON, MENU_TYPE_CATALOG or MENU_TYPE_LIST)
// for the owner window; nullptr for any other type.
MenuImpl* NewMenu(int type, ZynObject* owner);
