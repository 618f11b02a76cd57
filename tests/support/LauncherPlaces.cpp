// Before Xlib, whose macros (None) would clash with their names.
#include "CatalogItem.h"
#include "IconItem.h"
#include "Indicator.h"
#include "LaunchWindow.h"
#include "LauncherLayout.h"
#include "ListItem.h"
#include "MenuXml.h"
#include "NotifyLayout.h"
#include "TrayItem.h"

#include "LauncherPlaces.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <wx/arrstr.h>

#include "DisplayWindows.h"
#include "Monitors.h"
#include "ScreenProbe.h"
#include "TestSupport.h"
#include "XClient.h"

#include <X11/Xlib.h>

namespace zyntest {

wxRect Shown(const std::string& title, const std::string& display)
{
    const std::string id = FindWindow(title, true, display);
    if (id.empty())
        return wxRect();
    // xdotool takes its display from the environment, so a named display is set for that one
    // command only.
    const std::string on = display.empty() ? std::string() : "DISPLAY='" + display + "' ";
    const std::string text = Shell(on + "xdotool getwindowgeometry --shell " + id + " 2>/dev/null");
    const auto value = [&](const std::string& key) {
        const size_t at = text.find(key + "=");
        // A missing key reads as 0, so a window whose geometry cannot be read gives an empty
        // rectangle; stoi stops at the line end after the number.
        return at == std::string::npos ? 0 : std::stoi(text.substr(at + key.size() + 1));
    };
    return wxRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
}

wxSize SizeOf(const std::string& title, const std::string& display)
{
    wxRect r;
    // The assignment inside the condition keeps the last geometry read, so a window never shown
    // leaves r empty and the size 0x0.
    WaitUntil([&] { return !(r = Shown(title, display)).IsEmpty(); }, 5000);
    return r.GetSize();
}

wxImage ThemePicture(const std::string& path)
{
    // The handler is added only when absent, so repeated calls do not register a second PNG
    // handler.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    image.LoadFile(path, wxBITMAP_TYPE_PNG);
    return image;
}

std::unique_ptr<wxXmlDocument> ReadMenuFile(const std::string& path)
{
    auto doc = std::make_unique<wxXmlDocument>();
    // A file the program's reader rejects yields nullptr, which Entries treats as a menu with only
    // its built-in entries.
    if (!MenuXml::Load(*doc, path))
        doc.reset();
    return doc;
}

wxXmlNode* ItemNamed(wxXmlNode* node, const wxString& name)
{
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        // An item's name is the text of its first child; each child is tested before its own
        // subtree is searched, so the first match in document order wins.
        if (child->GetName() == "item" && child->GetChildren() && MenuXml::Content(child->GetChildren()) == name)
            return child;
        if (wxXmlNode* found = ItemNamed(child, name))
            return found;
    }
    return nullptr;
}

Places::Places(Display* d, std::string menuFile, std::string alertPicture, std::string display, int desktopScale)
    : scale(desktopScale > 0 ? desktopScale : display.empty() ? SessionScale() : 1), screen(PrimaryOf(MonitorsOf(d))),
      menuFile(std::move(menuFile)),
      alertPicture(std::move(alertPicture)), display(std::move(display))
{
    // The primary monitor is turned into the program's pixels: at scale 2, a monitor at 0,0 of
    // 3840x2160 becomes 0,0 1920x1080.
    screen = wxRect(screen.x / scale, screen.y / scale, screen.width / scale, screen.height / scale);
}

wxSize Places::ShownSize(const std::string& title) const
{
    const wxSize size = SizeOf(title, display);
    // Integer division, so an odd server size loses its last pixel: 201 at scale 2 gives 100.
    return wxSize(size.x / scale, size.y / scale);
}

bool Places::Root()
{
    wxPoint first;
    // Nothing is awaited when launch type 1 gives no fixed point.
    return Launch::FixedPoint(1, screen, first) && RootAt(first);
}

bool Places::RootAt(const wxPoint& first)
{
    // The backdrop must rest over the screen before the column is awaited; the root column's names
    // are the file's root entries followed by Plug-ins and Settings.
    return Rest("Zyn Utils - Launcher", screen) &&
           Column(Entries(""), IconItem::Margin.x, IconItem::Margin.y, [&](const wxSize&) { return first; });
}

bool Places::List(const std::string& owner, const std::vector<std::string>& names)
{
    const wxRect o = (*this)[owner];
    // An owner not placed by an earlier step reads as an empty rectangle at 0,0, and this lookup
    // then records a margin of 0 for it.
    const int ownerMarginX = margins[owner];
    const std::vector<std::string> rows = names.empty() ? Entries(owner) : names;
    const int count = static_cast<int>(rows.size());
    return Column(rows, ListItem::Margin.x, ListItem::Margin.y, [&](const wxSize& row) {
        // The list starts past the owner's right edge, its column's horizontal margin and the
        // marker's margin; the row pitch, row height plus margin, centres it on the owner.
        return wxPoint(o.x + o.width + ownerMarginX + Indicator::Margin.x,
                       o.y + ListCentreOffset(o.height, count, row.y + ListItem::Margin.y, ListItem::Margin.y));
    });
}

bool Places::Catalog(const std::string& owner)
{
    const wxRect o = (*this)[owner];
    return Column(Entries(owner), CatalogItem::Margin.x, CatalogItem::Margin.y, [&](const wxSize& tab) {
        // The first tab is centred on the owner: an owner 80 high and a tab 40 high put the tab 20
        // below the owner's top.
        return wxPoint(o.x + o.width + IconItem::Margin.x, o.y + (o.height - tab.y) / 2);
    });
}

bool Places::EditEntries(const wxRect& row, const std::vector<std::string>& entries)
{
    if (entries.empty())
        return false;
    const wxSize first = ShownSize(entries.front());
    // Every entry is centred using the first entry's height, but is awaited at its own size and
    // steps right by its own width plus the tray margin.
    wxPoint at(row.x + ListItem::Offset.x, row.y + (row.height - first.y) / 2);
    bool atRest = true;
    for (const std::string& entry : entries) {
        const wxSize size = ShownSize(entry);
        // Rest is called before the &&, so every entry is still awaited and recorded after an
        // earlier one fails.
        atRest = Rest(entry, wxRect(at, size)) && atRest;
        at.x += size.x + TrayItem::Margin.x;
    }
    return atRest;
}

bool HoverMark(const wxImage& plain, const wxImage& hover, wxPoint& at, uint32_t& rgb)
{
    if (!plain.IsOk() || !hover.IsOk() || !plain.HasAlpha() || !hover.HasAlpha() || plain.GetSize() != hover.GetSize())
        return false;
    for (int y = 0; y < hover.GetHeight(); ++y)
        for (int x = 0; x < hover.GetWidth(); ++x) {
            const uint32_t p = plain.GetRed(x, y) << 16 | plain.GetGreen(x, y) << 8 | plain.GetBlue(x, y);
            rgb = hover.GetRed(x, y) << 16 | hover.GetGreen(x, y) << 8 | hover.GetBlue(x, y);
            // Only pixels opaque in both faces are taken, so the colour later read from the screen
            // is not blended with what lies behind; the first one in row order that differs beyond
            // a tolerance of 24 is the mark.
            if (plain.GetAlpha(x, y) == 255 && hover.GetAlpha(x, y) == 255 && !NearRgb(p, rgb, 24)) {
                at = wxPoint(x, y);
                return true;
            }
        }
    return false;
}

bool Places::Answer(XClient& client, bool yes)
{
    // The buttons' faces lie beside the alert's picture: Images/icon/ok_*.png, cancel_*.png.
    const std::string icons = std::filesystem::path(alertPicture).parent_path().parent_path() / "icon";
    const std::string face = icons + (yes ? "/ok_" : "/cancel_");
    wxPoint mark;
    uint32_t hover = 0;
    EXPECT_TRUE(HoverMark(ThemePicture(face + "normal.png"), ThemePicture(face + "hover.png"), mark, hover));
    const wxPoint button = (*this)["Zyn Alert"].GetPosition() + (yes ? YesButtonOrigin : NoButtonOrigin);
    // On the server: a point 20 pixels into the button, and the mark.
    const wxPoint press = Device(button + wxPoint(20, 20)), shows = Device(button + mark);
    DisplayWindows screen(display);
    int wiggle = 0;
    const bool open = WaitUntil([&] {
        // wiggle flips between 0 and 1, so each poll moves the pointer by a pixel rather than to
        // where it already stands.
        client.MoveTo(press.x + (wiggle ^= 1), press.y);
        return NearRgb(screen.Pixel(shows), hover, 4);
    });
    EXPECT_TRUE(open) << (yes ? "Yes" : "No") << " never showed its hover face";
    // The press goes back to the point without the wiggle, so it lands where the hover face was
    // awaited.
    client.MoveTo(press.x, press.y);
    client.Button(1, true);
    client.Button(1, false);
    const bool gone = WaitUntil([&] { return Shown("Zyn Alert", display).IsEmpty(); }, 5000);
    EXPECT_TRUE(gone) << "the alert stays";
    // True only when the hover face showed and the alert then vanished.
    return open && gone;
}

bool Places::Alert()
{
    const wxSize full = ThemePicture(alertPicture).GetSize();
    // The alert rests at its picture's full size, centred on the screen in the program's pixels.
    return Rest("Zyn Alert", wxRect(CentredOnScreen(screen, full), full));
}

wxRect Places::operator[](const std::string& title) const
{
    // Looked up without inserting, so an unknown title gives an empty rectangle and leaves the map
    // unchanged.
    const auto it = places.find(title);
    return it == places.end() ? wxRect() : it->second;
}

std::vector<std::string> Places::Entries(const std::string& owner) const
{
    // Entries the program appends after the file's own, keyed by owner: Plug-ins and Settings at
    // the root, and a fixed list under each of those two.
    static const std::map<std::string, std::vector<std::string>> builtIn = {
        {"", {"Plug-ins", "Settings"}},
        {"Plug-ins", {"HP Bar", "System Monitor", "Image Widget"}},
        {"Settings", {"Option", "Help", "Logout"}},
    };
    std::vector<std::string> names;
    auto doc = ReadMenuFile(menuFile);
    // The root menu is read from the document root's own menu children; for another owner, from
    // the first item named owner anywhere in the tree.
    wxXmlNode* item = !doc ? nullptr : owner.empty() ? doc->GetRoot() : ItemNamed(doc->GetRoot(), owner);
    for (wxXmlNode* menu = item ? item->GetChildren() : nullptr; menu; menu = menu->GetNext())
        if (menu->GetName() == "menu")
            for (wxXmlNode* entry = menu->GetChildren(); entry; entry = entry->GetNext())
                if (entry->GetName() == "item" && entry->GetChildren())
                    names.push_back(MenuXml::Content(entry->GetChildren()).utf8_string());
    if (const auto more = builtIn.find(owner); more != builtIn.end())
        names.insert(names.end(), more->second.begin(), more->second.end());
    return names;
}

bool Places::Rest(const std::string& title, const wxRect& place)
{
    // Recorded before the wait, so later steps find the place even when the window never reaches
    // it.
    places[title] = place;
    // Compared in server pixels, since Shown reads the server's geometry.
    const bool atRest = WaitUntil([&] { return Shown(title, display) == Device(place); }, 5000);
    EXPECT_TRUE(atRest) << title << " is at " << Describe(Shown(title, display)) << " on the server, not at "
                        << Describe(Device(place));
    return atRest;
}

bool Places::Column(const std::vector<std::string>& names, int marginX, int marginY,
                    const std::function<wxPoint(const wxSize&)>& first)
{
    if (names.empty())
        return false;
    // Every window of the column takes the first one's size, which first also receives, so List
    // can centre on the row's height.
    const wxSize size = ShownSize(names.front());
    wxPoint at = first(size);
    bool atRest = true;
    for (const std::string& name : names) {
        atRest = Rest(name, wxRect(at, size)) && atRest;
        // Kept so that a later List beside this item adds its column's horizontal margin.
        margins[name] = marginX;
        at.y += size.y + marginY;
    }
    return atRest;
}

void ClickOn(XClient& x, const wxRect& r)
{
    x.MoveTo(r.x + r.width / 2, r.y + r.height / 2);
    x.Button(Button1, true);
    x.Button(Button1, false);
}

bool RemoveRow(XClient& x, Places& places, const std::string& row, const std::string& display)
{
    const wxRect at = places[row];
    // The button stays down until the Remove entry shows, which makes the press a long one; it is
    // released whether or not Remove appeared.
    x.MoveTo(at.x + at.width / 2, at.y + at.height / 2);
    x.Button(Button1, true);
    const bool entries = WaitUntil([&] { return !Shown("Remove", display).IsEmpty(); });
    x.Button(Button1, false);
    // A spacer window slides out between Add and Remove and is awaited like the entries.
    if (!entries || !places.EditEntries(at, {"Modify", "Add", "SPACER", "Remove"}))
        return false;
    ClickOn(x, places["Remove"]);
    // The row counts as removed once no window with its title is shown.
    return WaitUntil([&] { return Shown(row, display).IsEmpty(); });
}

} // namespace zyntest
