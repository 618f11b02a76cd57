// Where the real program's launcher windows stand, for e2e tests: the shown
// windows by title, and the places the program's own layout gives them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

typedef struct _XDisplay Display;

namespace zyntest {

class XClient;

// The geometry of the shown window titled exactly title on display (the test's
// own when empty); an empty rectangle when none is shown.
wxRect Shown(const std::string& title, const std::string& display = "");

// The size of the window titled title once it is shown; an empty size when it never is.
wxSize SizeOf(const std::string& title, const std::string& display = "");

// A picture of the build's theme; an invalid image when it cannot be read.
wxImage ThemePicture(const std::string& path);
// A point of a button where both faces are opaque and differ, and the hover
// face's colour (0x00RRGGBB) there; false when there is none.
bool HoverMark(const wxImage& plain, const wxImage& hover, wxPoint& at, uint32_t& rgb);

// The tree of a menu file as the program reads it.
std::unique_ptr<wxXmlDocument> ReadMenuFile(const std::string& path);

// The element of the first <item> of the tree (depth first) named name; nullptr when none is.
wxXmlNode* ItemNamed(wxXmlNode* node, const wxString& name);

// Where the launcher's windows come to rest, as the program's own layout places
// them in its pixels (on the session's display scaled by the session's scale,
// scripts/session.sh --scale, for the server), on the screen (the display's
// primary monitor): the backdrop over it, the
// root column at the fixed place of launch type 1 (Launch::FixedPoint),
// its items one pitch apart; a list beside its owner past the selection marker,
// centred on the owner (ListCentreOffset); a catalog beside its owner with its
// first tab, the selected one, centred on the owner; a list row's edit entries
// over the row; the alert centred on the screen (CentredOnScreen). A window's
// size is its own, which none changes while it moves. Each step waits until the
// windows it names stand there, so a click that follows lands on a window at
// rest, and once.
class Places {
public:
    // d is the test's connection to display (the test's own display when empty);
    // desktopScale is the display's (0: the session's on its own display, 1 on another).
    Places(Display* d, std::string menuFile, std::string alertPicture, std::string display = "", int desktopScale = 0);

    // The backdrop over the whole screen and the root column.
    bool Root();
    // The same with the root column's first item at first (the launch point).
    bool RootAt(const wxPoint& first);
    // The list of owner (an item at rest): its entries in the menu file, or names.
    bool List(const std::string& owner, const std::vector<std::string>& names = {});
    // The catalog of owner (a root item at rest).
    bool Catalog(const std::string& owner);
    // The edit entries slid out over the row (a list row at rest), one beside the other.
    bool EditEntries(const wxRect& row, const std::vector<std::string>& entries = {"Modify", "Add"});
    // The alert, which stands at its picture's size from the start (it unfolds inside).
    bool Alert();
    // Answers the alert, at rest (Alert()), with a click of the pointer on Yes or
    // No, and waits until it is gone. The alert takes no input while it opens, and
    // the last moments of its opening show nothing: it is open once the button
    // answers the pointer with its hover face, for which the pointer moves over it.
    bool Answer(XClient& client, bool yes);
    // Where a window named in an earlier step stands, in the program's pixels,
    // and on the server (the device's).
    wxRect operator[](const std::string& title) const;
    wxRect OnServer(const std::string& title) const { return Device((*this)[title]); }
    wxRect Device(const wxRect& r) const { return wxRect(Device(r.GetPosition()), r.GetSize() * scale); }
    wxPoint Device(const wxPoint& p) const { return wxPoint(p.x * scale, p.y * scale); }
    // The entries of the menu of the item named owner in the menu file (the root
    // menu for ""), then the built-in ones the program adds.
    std::vector<std::string> Entries(const std::string& owner) const;
    // Waits until the window titled title stands at place.
    bool Rest(const std::string& title, const wxRect& place);

private:
    // A column of names, sized as its first window: the first at first(size), each next one pitch lower.
    bool Column(const std::vector<std::string>& names, int marginX, int marginY,
                const std::function<wxPoint(const wxSize&)>& first);

    // The size of the window titled title once shown, in the program's pixels.
    wxSize ShownSize(const std::string& title) const;

    int scale;     // the server's pixels per pixel of the program's
    wxRect screen; // the primary monitor
    std::string menuFile, alertPicture, display;
    std::map<std::string, wxRect> places;
    std::map<std::string, int> margins; // of the windows that own a sub-menu
};

// One click in the middle of the window placed at r.
void ClickOn(XClient& x, const wxRect& r);
// Removes the list row titled row (placed by an earlier step of places) as the user
// does: a long press until its edit entries slide out, and once they rest a click on
// "Remove". True once the row is gone.
bool RemoveRow(XClient& x, Places& places, const std::string& row, const std::string& display = "");

} // namespace zyntest
