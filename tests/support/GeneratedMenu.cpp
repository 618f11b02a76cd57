/*
 * Builds the text of a menu file by concatenation: one root item per icon, each with its pictures
 * and panel, and inside the first itemsWithList of them a nested menu of listRows entries that run
 * the command true.
 */
#include "GeneratedMenu.h"

namespace zyntest {

std::string GeneratedMenu(const MenuShape& shape)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Launcher>\n<menu type=\"1\">\n";
    for (int i = 1; i <= shape.rootItems; ++i) {
        const std::string item = std::to_string(i);
        xml += "<item><name>Icon " + item +
               "</name><icon><normal>Images/launcher/terminal_normal.png</normal>"
               "<hover>Images/launcher/terminal_hover.png</hover><press/></icon>"
               "<panel><type>1</type><descrip>A group of entries.</descrip><image/></panel>";
        // For example, rootItems 3, itemsWithList 1 and listRows 2 nest Entry 1.1 and Entry 1.2
        // under Icon 1 only, while listRows 0 gives no lists at all.
        if (i <= shape.itemsWithList && shape.listRows > 0) {
            xml += "\n<menu type=\"3\">\n";
            for (int r = 1; r <= shape.listRows; ++r)
                xml += "<item><name>Entry " + item + "." + std::to_string(r) +
                       "</name><icon><normal>Images/launcher/terminal_small_normal.png</normal>"
                       "<hover>Images/launcher/terminal_small_hover.png</hover><press/></icon>"
                       "<action><type>4</type><command>true</command></action></item>\n";
            xml += "</menu>";
        }
        xml += "</item>\n";
    }
    return xml + "</menu>\n</Launcher>\n";
}

} // namespace zyntest
