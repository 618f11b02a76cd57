/*
 * Maps a menu type code to a new menu of that kind owned by owner; unknown codes yield null.
 */
#include "MenuFactory.h"

#include "CatalogMenu.h"
#include "IconMenu.h"
#include "ListMenu.h"

MenuImpl* NewMenu(int type, ZynObject* owner)
{
    switch (type) {
    case MENU_TYPE_ICON:
        return new IconMenu(owner);
    case MENU_TYPE_CATALOG:
        return new CatalogMenu(owner);
    case MENU_TYPE_LIST:
        return new ListMenu(owner);
    default:
        return nullptr;
    }
}
