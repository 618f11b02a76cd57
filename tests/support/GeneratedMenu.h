// Menu files of any size for the tests and the benches: a root column of icon
// items, the first of them (or each, as asked) opening a list of rows that run
// a command, all with the pictures of the build's default menu.
#pragma once

#include <string>

namespace zyntest {

struct MenuShape {
    int rootItems = 1;  // icon items of the root column, named "Icon 1", "Icon 2", ...
    int listRows = 0;   // rows of each list, named "Entry <item>.<row>"
    int itemsWithList = 0; // how many root items (the first ones) open a list
};

// The text of a "launcher.xml" of that shape.
std::string GeneratedMenu(const MenuShape& shape);

} // namespace zyntest
