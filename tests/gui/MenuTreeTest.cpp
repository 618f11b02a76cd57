// Sub-menu owners and the menu framework: menus made by type, built from and
// saved to menu elements, their 1-based item interface, and the animator's
// targets that always run parallel to the items.
#include <gtest/gtest.h>

#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "CatalogItem.h"
#include "CatalogMenu.h"
#include "EditMenu.h"
#include "IconMenu.h"
#include "Indicator.h"
#include "LauncherFixture.h"
#include "ListItem.h"
#include "ListMenu.h"

using zyntest::Describe;
using zyntest::Icon;
using zyntest::LauncherTest;
using zyntest::LogCapture;
using zyntest::PumpUntil;
using zyntest::Row;
using zyntest::WarningShown;

namespace {

// Loads an XML text into a heap document, so the root the caller hands to BuildMenu or to an item
// constructor lives as long as the returned pointer. A load failure is recorded as a failed
// expectation that carries the text, and the document is returned anyway so the rest of a table
// case still runs.
std::unique_ptr<wxXmlDocument> Parse(const std::string& xml)
{
    auto doc = std::make_unique<wxXmlDocument>();
    wxMemoryInputStream in(xml.data(), xml.size());
    EXPECT_TRUE(doc->Load(in)) << xml;
    return doc;
}

// The element as the file would hold it (the element stays the caller's).
std::string Xml(const wxXmlNode* element)
{
    // The document takes a copy of the element and deletes it, so the caller's tree is neither
    // moved nor freed.
    wxXmlDocument doc;
    doc.SetRoot(new wxXmlNode(*element));
    wxStringOutputStream out;
    // An indent step of -1 adds no indentation inside the element. The expected string for a saved
    // menu shows that only a newline before and after it remains: "\n<item><menu
    // type=\"3\"/></item>\n".
    doc.Save(out, -1);
    std::string text = out.GetString().utf8_string();
    // Drops the XML declaration up to its closing "?>". The result starts with the newline that
    // follows it, which is why the expected texts begin with "\n".
    return text.substr(text.find("?>") + 2);
}

// Checks the invariant that the animator holds one target per item, in the same order, each the
// item itself seen as Animatable, and that the start and end frame lists have one entry per item
// too.
bool TargetsRunParallel(const MenuImpl& menu)
{
    // The size is compared first so that the indexed loop below stays inside both vectors.
    if (menu.animator.targets.size() != menu.items.size())
        return false;
    for (size_t i = 0; i < menu.items.size(); ++i)
        if (menu.animator.targets[i] != static_cast<Animatable*>(menu.items[i]))
            return false;
    // The frame lists are checked only for their length, not their contents.
    return menu.animator.startFrames.size() == menu.items.size() && menu.animator.endFrames.size() == menu.items.size();
}

// Adds nothing to LauncherTest; Owner, BuildFrom, Settle, Keep and TopLevelCount all come from
// that fixture.
class MenuTree : public LauncherTest {};

TEST_F(MenuTree, CreateMenuMakesOneMenuByTypeWithAPlaceholder)
{
    struct Case {
        int type;
        std::string tree; // "" for none
        std::string error;
    };
    // Types 1 to 3 make a menu holding one placeholder item and log nothing. Type 0 makes no menu
    // and logs nothing, while 4 and -1 make none and log the error.
    const std::vector<Case> cases = {
        {0, "", ""},
        {1, "1[Unkonwn]", ""},
        {2, "2[Unkonwn]", ""},
        {3, "3[Unkonwn]", ""},
        {4, "", "Cannot create menu, invalid menu type."},
        {-1, "", "Cannot create menu, invalid menu type."},
    };
    // Each case needs a fresh owner, because an owner that already has a menu refuses a second
    // one, as the end of this test shows.
    for (const Case& c : cases) {
        IconItem* owner = Owner();
        LogCapture log;
        MenuImpl* menu = owner->CreateMenu(c.type);
        EXPECT_EQ(menu, owner->menu) << c.type;
        EXPECT_EQ(menu ? Describe(menu) : "", c.tree) << c.type;
        // Exactly the one expected error, or none at all: any extra error line fails the case.
        EXPECT_EQ(log.Texts(wxLOG_Error), c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
        // The placeholder has action type 0, and both links point back: from the menu to its owner
        // and from the item to its menu.
        if (menu) {
            EXPECT_EQ(menu->GetItem(1)->actionType, 0);
            EXPECT_EQ(menu->owner, owner);
            EXPECT_EQ(menu->GetItem(1)->parentMenu, menu);
        }
    }
    // The second CreateMenu on the same owner returns null and leaves the first menu in place,
    // whatever type is asked for.
    IconItem* owner = Owner();
    MenuImpl* first = owner->CreateMenu(3);
    LogCapture log;
    EXPECT_EQ(owner->CreateMenu(2), nullptr);
    EXPECT_EQ(owner->menu, first);
    EXPECT_EQ(log.Texts(wxLOG_Error), std::vector<std::string>{"Cannot create menu, already existed."});
}

TEST_F(MenuTree, BuildMenuReadsWhatItCanAndSaysWhatItCannot)
{
    struct Case {
        std::string name, xml;
        bool result;
        std::string tree;
        std::vector<std::string> errors;
    };
    // The result and the tree are checked separately, because a failed build can still leave a
    // partial menu. In "stray", a non-item element stops the reading with false, keeps "a", and
    // never reads "b". A nested failure does not fail the outer build: "A" stays without a
    // sub-menu and the errors come inner first. The "03" type reads as 3. In "menu first", a name
    // after the sub-menu is not found, so the item gets "Unknown" and still keeps its list. A name
    // with "%s%d" appears literally in the message.
    const std::vector<Case> cases = {
        {"rows", "<menu type='3'>" + Row("a") + Row("b") + "</menu>", true, "3[a b]", {}},
        {"empty", "<menu type='3'/>", true, "3[]", {}},
        {"bad type", "<menu type='4'>" + Row("a") + "</menu>", false, "", {"Error parsing xml, invalid menu type."}},
        {"no number", "<menu type='x'/>", false, "", {"Error parsing xml, invalid menu type."}},
        {"not a menu", "<list type='3'/>", false, "", {"Error parsing xml, invalid menu node."}},
        {"stray", "<menu type='3'>" + Row("a") + "<stray/>" + Row("b") + "</menu>", false, "3[a]",
         {"Error parsing xml, invalid menu item."}},
        {"nested bad", "<menu type='1'>" + Icon("A", "<menu type='4'/>") + Icon("B", "<menu type='03'>" + Row("r") + "</menu>") + "</menu>",
         true, "1[A B:3[r]]", {"Error parsing xml, invalid menu type.", "Cannot build menu of 'A'."}},
        {"two menus", "<menu type='1'>" + Icon("A", "<menu type='3'>" + Row("r") + "</menu><menu type='2'/>") + "</menu>", true,
         "1[A:3[r]]", {"Cannot build menu, menu already existed.", "Cannot build menu of 'A'."}},
        {"menu first", "<menu type='1'><item><menu type='3'>" + Row("r") + "</menu><name>A</name></item></menu>", true,
         "1[Unknown:3[r]]", {"Error parsing xml, invalid item name."}},
        {"%s in a name", "<menu type='1'>" + Icon("%s%d", "<menu type='9'/>") + "</menu>", true, "1[%s%d]",
         {"Error parsing xml, invalid menu type.", "Cannot build menu of '%s%d'."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IconItem* owner = Owner();
        auto doc = Parse(c.xml);
        LogCapture log;
        // BuildMenu is called on a fresh owner for each case, so owner->menu afterwards is
        // whatever this one call left.
        EXPECT_EQ(owner->BuildMenu(doc->GetRoot()), c.result);
        EXPECT_EQ(owner->menu ? Describe(owner->menu) : "", c.tree);
        EXPECT_EQ(log.Texts(wxLOG_Error), c.errors);
    }
    // Building into an owner that already holds a menu fails outright and logs one error.
    IconItem* owner = Owner();
    owner->CreateMenu(3);
    LogCapture log;
    auto doc = Parse("<menu type='3'/>");
    EXPECT_FALSE(owner->BuildMenu(doc->GetRoot()));
    EXPECT_EQ(log.Texts(wxLOG_Error), std::vector<std::string>{"Cannot build menu, menu already existed."});
}

// Each kind of item says, from its own reader, the first part of its element
// that is missing; the name is kept as soon as it is read, the icon paths only
// when all three are, and a list row judges a type it read before it tells of a
// missing command.
TEST_F(MenuTree, ItemReadersTellTheFirstMissingPartFromTheirOwnFile)
{
    const std::string icons = "<icon><normal>n.png</normal><hover/><press/></icon>";
    const std::string panel = "<panel><type>1</type><descrip>d</descrip><image/></panel>";
    const std::string e = "Error parsing xml, invalid ";
    struct Case {
        std::string source, xml;
        std::vector<std::string> errors;
        std::string name, normal;
    };
    // Only the first missing part is told. An icon item with no icon element reports the icon and
    // says nothing of its absent panel. The name and normal icon columns show what was kept
    // despite the error: "n.png" survives a missing panel, but not a missing press or hover icon.
    const std::vector<Case> cases = {
        {"src/IconItem", "<item><name>a</name>" + icons + panel + "</item>", {}, "a", "n.png"},
        {"src/IconItem", "<item><name>a</name></item>", {e + "item icon."}, "a", ""},
        {"src/IconItem", "<item><name>a</name><icon><normal/><hover/></icon>" + panel + "</item>",
         {e + "press icon."}, "a", ""},
        {"src/IconItem", "<item><name>a</name>" + icons + "</item>", {e + "item panel."}, "a", "n.png"},
        {"src/IconItem", "<item><name>a</name>" + icons + "<panel><descrip/><image/></panel></item>",
         {e + "panel type."}, "a", "n.png"},
        {"src/IconItem", "<item><name>a</name>" + icons + "<panel><type>1</type><image/></panel></item>",
         {e + "panel description."}, "a", "n.png"},
        {"src/IconItem", "<item><name>a</name>" + icons + "<panel><type>1</type><descrip/></panel></item>",
         {e + "panel image."}, "a", "n.png"},
        {"src/ListItem", "<item><name>r</name>" + icons + "<action><type>4</type><command>c</command></action></item>",
         {}, "r", "n.png"},
        {"src/ListItem", "<item><icon/></item>", {e + "item name."}, "Unknown", ""},
        {"src/ListItem", "<item><name>r</name>" + icons + "</item>", {e + "item action."}, "r", "n.png"},
        {"src/ListItem", "<item><name>r</name>" + icons + "<action><command>c</command></action></item>",
         {e + "action type."}, "r", "n.png"},
        {"src/ListItem", "<item><name>r</name>" + icons + "<action><type>4</type></action></item>",
         {e + "action command."}, "r", "n.png"},
        {"src/ListItem", "<item><name>r</name>" + icons + "<action><type>7</type></action></item>",
         {e + "action type value.", e + "action command."}, "r", "n.png"},
        {"src/CatalogItem", "<item><name>c</name>" + icons + "</item>", {}, "c", "n.png"},
        {"src/CatalogItem", "<item><name>c</name><icon><normal/><press/></icon></item>", {e + "hover icon."}, "c",
         ""},
        {"src/CatalogItem", "<item/>", {e + "item name."}, "Unknown", ""},
    };
    // SCOPED_TRACE puts the whole element in any failure message, since several cases share a
    // source.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto doc = Parse(c.xml);
        LogCapture log;
        ButtonImpl* item = nullptr;
        // The source column chooses which item class reads the element; anything other than the
        // two names falls through to CatalogItem.
        if (c.source == "src/IconItem")
            item = Keep(new IconItem(nullptr, doc->GetRoot()));
        else if (c.source == "src/ListItem")
            item = Keep(new ListItem(nullptr, doc->GetRoot()));
        else
            item = Keep(new CatalogItem(nullptr, doc->GetRoot()));
        EXPECT_EQ(log.Texts(wxLOG_Error), c.errors);
        // Every captured line, not just the errors, must come from the SetNode of that same item
        // class.
        for (const auto& line : log.lines) {
            EXPECT_EQ(line.source, c.source) << line.text;
            EXPECT_EQ(line.function, "SetNode") << line.text;
        }
        EXPECT_EQ(item->name.utf8_string(), c.name);
        // iconPaths is empty when the three paths were not all read, and that compares as an empty
        // normal path.
        EXPECT_EQ(item->iconPaths.empty() ? std::string() : item->iconPaths[0].utf8_string(), c.normal);
    }
}

// A file nesting menus deeper than the bound is read down to the bound and no further.
TEST_F(MenuTree, NestingDeeperThanTheBoundIsRefusedThere)
{
    // Wraps from the inside out, MaxMenuDepth + 5 times around an empty innermost menu. The
    // outermost row is therefore L0, and the menu at depth k holds the row L(k-1).
    std::string xml = "<menu type='2'/>";
    for (int level = 0; level < MaxMenuDepth + 5; ++level)
        xml = "<menu type='2'>" + Row("L" + std::to_string(MaxMenuDepth + 4 - level), xml) + "</menu>";
    IconItem* owner = Owner();
    auto doc = Parse(xml);
    LogCapture log;
    // The over-deep part is refused with errors, yet the build as a whole still succeeds.
    EXPECT_TRUE(owner->BuildMenu(doc->GetRoot()));
    int depth = 0;
    // Counts menus by following the first item's sub-menu down, stopping at a menu with no first
    // item or an item with no sub-menu.
    for (MenuImpl* menu = owner->menu; menu; menu = menu->GetItem(1) ? menu->GetItem(1)->menu : nullptr)
        ++depth;
    // Only MaxMenuDepth levels remain, and the message names 32. The menu at depth 32 holds L31,
    // whose own menu would have been the 33rd, hence "Cannot build menu of 'L31'.".
    EXPECT_EQ(depth, MaxMenuDepth);
    EXPECT_TRUE(log.Contains("menus nested deeper than 32 levels"));
    EXPECT_TRUE(log.Contains("Cannot build menu of 'L31'."));
}

TEST_F(MenuTree, SaveMenuLeavesOutBuiltInItemsWithTheirSubTrees)
{
    IconItem* owner = Owner();
    auto doc = Parse("<menu type='1'>" + Icon("A", "<menu type='3'>" + Row("r") + "</menu>") + "</menu>");
    ASSERT_TRUE(owner->BuildMenu(doc->GetRoot()));
    // Plug-ins is given a list of its own whose placeholder is cleared, so that list holds only
    // the built-in HP Bar. Leaving out Plug-ins must also leave out that sub-tree.
    Menuable* plugins = owner->menu->Append("Plug-ins", ACTION_SUBMENU, "", SYMBOL_PLUGIN);
    plugins->CreateMenu(3);
    plugins->menu->Clear();
    plugins->menu->Append("HP Bar", ACTION_PLUGIN, "HP Bar", ICON_HELP);
    owner->menu->GetItem(1)->menu->Append("Logout", ACTION_QUIT, "", ICON_LOGOUT);

    // SaveMenu adds the menu element under the node it is given; the rebuild below reads it back
    // as the first child.
    wxXmlNode root(wxXML_ELEMENT_NODE, "Launcher");
    EXPECT_TRUE(owner->SaveMenu(&root));
    const std::string saved = Xml(&root);
    EXPECT_EQ(saved.find("Plug-ins"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("HP Bar"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Logout"), std::string::npos) << saved;

    // What was saved builds the same tree again, less the built-in items.
    IconItem* copy = Owner();
    ASSERT_TRUE(copy->BuildMenu(root.GetChildren()));
    EXPECT_EQ(Describe(copy->menu), "1[A:3[r]]");
    // The row's command from the fixture's Row helper survives the save and the rebuild.
    EXPECT_EQ(static_cast<ListItem*>(copy->menu->GetItem(1)->menu->GetItem(1))->command, "true");

    IconItem* onlyBuiltIn = Owner();
    onlyBuiltIn->CreateMenu(3);
    onlyBuiltIn->menu->Clear();
    // After Clear, the only item left is built-in, so the list saves as an empty menu element that
    // still has its type, and the call succeeds.
    onlyBuiltIn->menu->Append("Option", ACTION_PREFERENCE, "", ICON_OPTION);
    wxXmlNode parent(wxXML_ELEMENT_NODE, "item");
    EXPECT_TRUE(onlyBuiltIn->SaveMenu(&parent));
    EXPECT_EQ(Xml(&parent), "\n<item><menu type=\"3\"/></item>\n");
    // An owner without a menu has nothing to save and returns false, as does a null parent.
    EXPECT_FALSE(Owner()->SaveMenu(&parent)); // nothing to save
    EXPECT_FALSE(onlyBuiltIn->SaveMenu(nullptr));
}

TEST_F(MenuTree, DestroyingAnItemDestroysItsSubTree)
{
    const int before = TopLevelCount();
    // Made directly rather than through Owner, because the test destroys it itself and counts the
    // windows that go with it.
    IconItem* owner = new IconItem(nullptr, "Owner", wxPoint(300, 400), BitmapManager::System(SYMBOL_INFO),
                                   BitmapManager::System(BITMAP_BUTTON));
    auto doc = Parse("<menu type='1'>" + Icon("A", "<menu type='3'>" + Row("r") + Row("s") + "</menu>") +
                     Icon("B", "<menu type='2'/>") + "</menu>");
    ASSERT_TRUE(owner->BuildMenu(doc->GetRoot()));
    MakeWindows(owner);
    // MakeWindows gives every item in the tree its windows, which is more than ten new top-levels
    // for these five items and their menus.
    EXPECT_GT(TopLevelCount(), before + 10);
    owner->Destroy();
    // Destroy may finish later, so the count is polled until it is back where it started.
    EXPECT_TRUE(PumpUntil([&] { return TopLevelCount() == before; })) << TopLevelCount() - before;
}

// Items of a long menu get their toolkit windows when they first show: each
// costs memory and time to make and to destroy, and most never show. Opening
// a long list makes those of the rows that come into its band; destroying the
// tree destroys them and the rows that never had one.
TEST_F(MenuTree, ItemsGetTheirToolkitWindowsWhenTheyFirstShow)
{
    constexpr unsigned Rows = 500;
    const int before = TopLevelCount();
    IconItem* owner = new IconItem(nullptr, "Owner", wxPoint(300, 400), BitmapManager::System(SYMBOL_INFO),
                                   BitmapManager::System(BITMAP_BUTTON));
    // The owner is placed and shown so that its list has a place to open beside it.
    owner->ShowAt(wxPoint(300, 400), 255);
    owner->Show();
    std::string rows;
    for (unsigned k = 0; k < Rows; ++k)
        rows += Row("r" + std::to_string(k));
    auto doc = Parse("<menu type='3'>" + rows + "</menu>");
    ASSERT_TRUE(owner->BuildMenu(doc->GetRoot()));
    ASSERT_EQ(owner->menu->GetCount(), Rows);
    // The owner, and the list's marker and edit pop-up of its own.
    EXPECT_LT(TopLevelCount() - before, 10);

    ASSERT_TRUE(owner->menu->Show(true));
    Settle();
    unsigned made = 0, shown = 0;
    for (const ButtonImpl* row : owner->menu->items) {
        made += static_cast<const ListItem*>(row)->HasWindow();
        shown += row->IsShown();
    }
    EXPECT_GE(shown, 5u);
    // Fewer than a quarter of the 500 rows, which is 125, may have made a window by the time the
    // list has settled.
    EXPECT_LT(made, Rows / 4) << "the rows that crossed the band while the list slid in, and no more";

    owner->Destroy();
    EXPECT_TRUE(PumpUntil([&] { return TopLevelCount() == before; })) << TopLevelCount() - before;
}

TEST_F(MenuTree, ItemsAreNumberedFromOne)
{
    IconItem* owner = Owner();
    auto doc = Parse("<menu type='3'>" + Row("a") + Row("b") + Row("c") + "</menu>");
    ASSERT_TRUE(owner->BuildMenu(doc->GetRoot()));
    MenuImpl* menu = owner->menu;
    IconItem* other = Owner(wxPoint(500, 400));
    other->CreateMenu(3);
    // Indices start at 1, so 0 and count + 1 both give null. IndexOf returns 0 for null and for an
    // item of another menu, because 0 is never a valid index.
    EXPECT_EQ(menu->GetItem(0), nullptr);
    EXPECT_EQ(menu->GetItem(4), nullptr);
    EXPECT_EQ(menu->GetItem(1)->name, "a");
    EXPECT_EQ(menu->IndexOf(menu->GetItem(3)), 3u);
    EXPECT_EQ(menu->IndexOf(nullptr), 0u);
    EXPECT_EQ(menu->IndexOf(other->menu->GetItem(1)), 0u);
    EXPECT_TRUE(TargetsRunParallel(*menu));
}

TEST_F(MenuTree, SwapDeleteAndClearKeepTheAnimatorParallel)
{
    IconItem* owner = Owner();
    auto doc = Parse("<menu type='3'>" + Row("a") + Row("b") + Row("c") + Row("d") + "</menu>");
    ASSERT_TRUE(owner->BuildMenu(doc->GetRoot()));
    MenuImpl* menu = owner->menu;
    ButtonImpl* a = menu->GetItem(1);
    const wxPoint aAt = a->GetPosition();

    // The base class is called directly, skipping any override in the list class. It reorders the
    // items and the animator targets together but moves no window.
    EXPECT_TRUE(menu->MenuImpl::Swap(1, 4));
    EXPECT_EQ(Describe(menu), "3[d b c a]");
    EXPECT_EQ(a->GetPosition(), aAt); // the base moves no window
    EXPECT_TRUE(TargetsRunParallel(*menu));

    menu->selected = menu->GetItem(1);
    // Deleting the selected item clears the selection. The later Delete(3) on three items takes
    // the last one, which is a valid index.
    EXPECT_TRUE(menu->MenuImpl::Delete(1));
    EXPECT_EQ(menu->selected, nullptr);
    EXPECT_EQ(Describe(menu), "3[b c a]");
    EXPECT_TRUE(TargetsRunParallel(*menu));
    EXPECT_TRUE(menu->MenuImpl::Delete(3));
    EXPECT_EQ(Describe(menu), "3[b c]");
    EXPECT_TRUE(TargetsRunParallel(*menu));

    LogCapture log;
    // Index 0, and index 3 on a menu now holding two items, are both refused, each with its own
    // error.
    EXPECT_FALSE(menu->MenuImpl::Swap(0, 1));
    EXPECT_FALSE(menu->MenuImpl::Delete(3));
    EXPECT_EQ(log.Texts(wxLOG_Error), (std::vector<std::string>{"Cannot swap menu item, specified index is Invalid.",
                                                                "Cannot delete menu item, specified index is Invalid."}));

    menu->selected = menu->GetItem(2);
    // Clear empties the items and the animator and drops the selection.
    menu->Clear();
    EXPECT_EQ(menu->GetCount(), 0u);
    EXPECT_EQ(menu->selected, nullptr);
    EXPECT_TRUE(TargetsRunParallel(*menu));
    menu->Clear(); // an empty menu only empties the animator again
    EXPECT_TRUE(TargetsRunParallel(*menu));
}

TEST_F(MenuTree, SwapAndDeleteWhileAnimatingChangeNothing)
{
    IconItem* owner = Owner();
    auto doc = Parse("<menu type='3'>" + Row("a") + Row("b") + "</menu>");
    ASSERT_TRUE(owner->BuildMenu(doc->GetRoot()));
    MenuImpl* menu = owner->menu;
    // Opening starts the animator. While it runs, the base Swap and Delete refuse, log, and change
    // neither the items nor the targets.
    ASSERT_TRUE(menu->Show(true));
    ASSERT_TRUE(menu->animator.IsRunning());
    LogCapture log;
    EXPECT_FALSE(menu->MenuImpl::Swap(1, 2));
    EXPECT_FALSE(menu->MenuImpl::Delete(1));
    EXPECT_EQ(log.Texts(wxLOG_Error), (std::vector<std::string>{"Error deleting menu item, cannot swap animator target.",
                                                                "Error deleting menu item, cannot remove animator target."}));
    EXPECT_EQ(Describe(menu), "3[a b]");
    EXPECT_TRUE(TargetsRunParallel(*menu));
    // Lets the opening animation finish before the fixture tears the menu down.
    Settle();
}

TEST_F(MenuTree, TheIndicatorMarksItemsWhoseListIsOpen)
{
    IconItem* column = Owner(wxPoint(100, 100));
    column->CreateMenu(1);
    MenuImpl* menu = column->menu;
    // Both items follow the placeholder made by CreateMenu(1), so the list item is index 2 and the
    // catalog item is index 3. The list gets the placeholder plus two rows, which is three rows.
    Menuable* withList = menu->Append("list", 0, "", ICON_HELP);
    Menuable* withCatalog = menu->Append("catalog", 0, "", ICON_HELP);
    withList->CreateMenu(3);
    withList->menu->Append("second", 0, "", ICON_HELP);
    withList->menu->Append("third", 0, "", ICON_HELP);
    withCatalog->CreateMenu(2);
    ButtonImpl* listItem = menu->GetItem(2);
    listItem->ShowAt(wxPoint(100, 300), 255);
    listItem->Show();

    menu->SelectItem(listItem);
    Settle();
    EXPECT_TRUE(menu->indicator->IsShown());
    // The shown height is the list's three rows of 50. The position puts a 260-high span centred
    // on the 60-high item at y 300, giving 300 + (60 - 260) / 2 = 200, and sets it 6 to the right
    // of the item's edge at 100 + 60.
    EXPECT_EQ(menu->indicator->shownSize.y, 150);
    EXPECT_EQ(menu->indicator->GetPosition().x, 100 + 60 + 6);
    EXPECT_EQ(menu->indicator->GetPosition().y, 300 + (60 - 260) / 2);

    // Selecting an item whose sub-menu is a catalog hides the marker, and selecting nothing keeps
    // it hidden.
    menu->SelectItem(menu->GetItem(3)); // a catalog: the marker fades away
    Settle();
    EXPECT_FALSE(menu->indicator->IsShown());
    menu->SelectItem(nullptr);
    EXPECT_FALSE(menu->indicator->IsShown());
}

// Every kind of menu refuses to delete its only item, an item that is not there
// and a built-in item: it shows the warning and keeps its items.
TEST_F(MenuTree, EveryKindRefusesToDeleteItsLastItemAndWarns)
{
    const std::string tab = "<item><name>c1</name><icon><normal/><hover/><press/></icon></item>";
    struct Case {
        const char* kind;
        std::string menu;     // with one item
        std::string items;    // the elements of the menu the built-in item is added to
        const char* builtIn;  // added with its action and icon
        int action, icon;
        std::vector<unsigned> refused; // then
    };
    // Refused in this order: index 0, the index just past the end, and the built-in item. With two
    // items and a built-in, that is {0, 3, 4} for the list; with one item and a built-in, it is
    // {0, 3, 2}.
    const std::vector<Case> cases = {
        {"icon", "<menu type='1'>" + Icon("i1") + "</menu>", Icon("i1"), "Settings", ACTION_SUBMENU, ICON_OPTION, {0, 3, 2}},
        {"catalog", "<menu type='2'>" + tab + "</menu>", tab, "Plug-ins", ACTION_SUBMENU, ICON_HELP, {0, 3, 2}},
        {"list", "<menu type='3'>" + Row("r1") + "</menu>", Row("r1") + Row("r2"), "Option", ACTION_PREFERENCE, ICON_OPTION,
         {0, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The one-item menu is opened first, so the refusal is checked on a menu that is showing;
        // index 1 is valid but it is the last item.
        MenuImpl* single = BuildFrom(Owner(), c.menu);
        ASSERT_TRUE(single->Show(true));
        Settle();
        EXPECT_FALSE(single->Delete(1));
        EXPECT_TRUE(WarningShown());
        EXPECT_EQ(single->GetCount(), 1u);
        Settle();

        // The opening tag of the one-item menu, through its first '>', wraps the longer item list
        // so both menus have the same type.
        const std::string type = c.menu.substr(0, c.menu.find('>') + 1);
        MenuImpl* menu = BuildFrom(Owner(), type + c.items + "</menu>");
        ASSERT_TRUE(menu->Show(true));
        Settle();
        menu->Append(c.builtIn, c.action, "", c.icon);
        const unsigned count = menu->GetCount();
        for (unsigned index : c.refused) {
            EXPECT_FALSE(menu->Delete(index)) << index;
            EXPECT_TRUE(WarningShown()) << index;
            Settle();
        }
        // None of the refusals removed an item.
        EXPECT_EQ(menu->GetCount(), count);
    }
}

} // namespace
