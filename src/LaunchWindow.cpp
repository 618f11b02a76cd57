#include "LaunchWindow.h"

#include <algorithm>
#include <memory>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/iconbndl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>
#include <wx/xml/xml.h>

#include "AppShared.h"
#include "AtomicFile.h"
#include "BitmapManager.h"
#include "ConfigImpl.h"
#include "ConfigKeys.h"
#include "FrameOps.h"
#include "HotkeyManager.h"
#include "MenuFactory.h"
#include "MenuImpl.h"
#include "MenuXml.h"
#include "ScreenArea.h"
#include "SoundManager.h"
#include "SystemPaths.h"
#include "WidgetRegistry.h"
#include "XmlFile.h"
#include "ZynLog.h"
#include "zplat/Clock.h"
#include "zplat/Monitors.h"

namespace Launch {

wxPoint ScreenOrigin(0, 0);
wxSize ScreenSize(0, 0);
wxPoint LaunchPoint(0, 0);
int LaunchMode = 0;
uint8_t BackdropAlpha = 150;

wxPoint CursorPoint(const wxPoint& cursor, const wxRect& screen)
{
    const wxPoint at = cursor - screen.GetPosition();
    return screen.GetPosition() + wxPoint(at.x <= 299 ? 300 : std::min(at.x, screen.width - 500),
                                          at.y <= 249 ? 250 : std::min(at.y, screen.height - 400));
}

bool FixedPoint(int type, const wxRect& screen, wxPoint& point)
{
    switch (type) {
    case 1: point = screen.GetPosition() + wxPoint(300, 250); return true;
    case 2: point = screen.GetPosition() + wxPoint((screen.width - 300) / 2, 250); return true;
    case 3: point = screen.GetPosition() + wxPoint(screen.width - 500, 250); return true;
    default: return false;
    }
}

void FollowScreen(const wxRect& screen)
{
    ScreenOrigin = screen.GetPosition();
    ScreenSize = screen.GetSize();
    FixedPoint(LaunchMode, screen, LaunchPoint);
}

wxRect Screen() { return wxRect(ScreenOrigin, ScreenSize); }

} // namespace Launch

void LoadLaunchSettings()
{
    ConfigImpl* core = GetConfig(cfg::Core);
    Launch::BackdropAlpha = static_cast<uint8_t>(core->ReadLong(cfg::Appearance, cfg::BackgroundDensity, 150) & 0xFF);
    ApplyLaunchType(static_cast<int>(core->ReadLong(cfg::Appearance, cfg::LaunchType, 0)));
}

bool ApplyLaunchType(const int& type)
{
    if (type == 0) {
        Launch::LaunchMode = 0;
        return true;
    }
    if (!Launch::FixedPoint(type, Launch::Screen(), Launch::LaunchPoint))
        return false;
    Launch::LaunchMode = type;
    return true;
}

namespace {

const char MenuFile[] = "launcher.xml";
// Opaque black: the backdrop's opacity comes from the fade alone.
const uint32_t BackdropColour = 0xFF000000;

// One built-in entry of a list menu: name, action, command, icon.
struct BuiltIn {
    const char* name;
    int action;
    const char* command;
    int icon;
};

struct BuiltInGroup {
    const char* name;
    int icon;
    BuiltIn entries[3];
};

// Rebuilt on every load and never written (their action codes are the built-in ones, ACTION_SUBMENU and above).
const BuiltInGroup BuiltIns[] = {
    {"Plug-ins", SYMBOL_PLUGIN,
     {{"HP Bar", ACTION_PLUGIN, "HP Bar", ICON_HELP},
      {"System Monitor", ACTION_PLUGIN, "System Monitor", ICON_HELP},
      {"Image Widget", ACTION_PLUGIN, "Image Widget", ICON_HELP}}},
    {"Settings", SYMBOL_SETTING,
     {{"Option", ACTION_PREFERENCE, "", ICON_OPTION},
      {"Help", ACTION_ABOUT, "", ICON_HELP},
      {"Logout", ACTION_QUIT, "", ICON_LOGOUT}}},
};

// Copies a menu file that did not read completely to the first free
// "launcher.xml.bak", "launcher.xml.bak.1", ...: the next save writes only
// what could be read, and the user's file must not be lost with it. False when
// no copy could be made.
bool KeepBackup(const wxString& path)
{
    const wxString backup = XmlFile::BackupName(path);
    if (backup.empty()) {
        ZLOG_ERROR("Cannot keep a copy of \"%s\": too many copies.", path);
        return false;
    }
    if (!wxCopyFile(path, backup, false)) {
        ZLOG_ERROR("Cannot keep a copy of \"%s\" as \"%s\".", path, backup);
        return false;
    }
    ZLOG_ERROR("\"%s\" was not read completely; it is kept as \"%s\".", path, backup);
    return true;
}

} // namespace

wxBEGIN_EVENT_TABLE(LaunchWindow, ZynObject)
    EVT_SHOW(LaunchWindow::OnShow)
    EVT_LEFT_DOWN(LaunchWindow::OnBackgroundClick)
    EVT_CLOSE(LaunchWindow::OnClose)
    EVT_ZYN_HOTKEY(0, LaunchWindow::OnHotkey)
wxEND_EVENT_TABLE()

LaunchWindow::IconTray::IconTray(wxWindow* parent) : ZynObject(parent, "", wxDefaultPosition, wxDefaultSize) {}

LaunchWindow::IconTray::~IconTray() = default;

LaunchWindow::LaunchWindow(LaunchWindow*& holder)
    : ZynObject(nullptr, "Zyn Utils - Launcher", wxDefaultPosition, wxDefaultSize), animator(this), holder(holder)
{
    ZLOG_INFO("Building Launcher...");
    // The program's main window. Like every themed window it is override-redirect:
    // in no task list, and above other programs' windows without stay-on-top.
    objectDC.SetKind(zplat::WindowKind::App);
    SetIcons(BitmapManager::AppIcons());

    // The screen is read here and again only when the monitors change: an
    // open takes it as it stands, without a question to the display.
    Launch::FollowScreen(PrimaryScreen());
    monitorsWatch = zplat::OnMonitorsChanged([this] { FollowMonitors(); });

    // Pushed once, fully transparent; every fade then changes only the opacity.
    // The backdrop is one colour, which the window service keeps without a
    // picture: the window is dark the moment it maps.
    frame.alpha = 0;
    frame.flags |= FRAME_ALPHA;
    CoverScreen();
    objectDC.SetAlpha(0);
    objectDC.UpdateSolid(BackdropColour, true);

    Build();
    ZLOG_INFO("Launcher is ready...");
}

LaunchWindow::~LaunchWindow()
{
    zplat::StopWatchingMonitors(monitorsWatch);
    StopPreparing();
    if (holder == this)
        holder = nullptr;
    // The program ends with its launcher. Exit() would end the process outright
    // where no main loop runs; leaving the loop lets OnExit save everything.
    if (wxTheApp)
        wxTheApp->ExitMainLoop();
}

bool LaunchWindow::Show(bool show)
{
    if (show && closing)
        return false; // the file is written already: nothing brings the launcher back
    if (show && !shown && !IsShown()) {
        // What the show event would start, without waiting for the toolkit's show first.
        ShowSequence(true);
        return true;
    }
    if (shown && !show) {
        HideSequence();
        return ZynObject::Show(true);
    }
    return ZynObject::Show(show);
}

void LaunchWindow::Toggle()
{
    if (closing)
        return;
    if (shown)
        HideSequence();
    else
        ShowSequence(false);
}

void LaunchWindow::ShowSequence(bool raise)
{
    // First, while the screen shows nothing of the launcher yet.
    const bool screenCopy = TakeScreenBackdrop();
    HotkeyManager::SetHook(false);
    shown = true;
    // The cursor is read before the backdrop maps: any question to the server
    // after the map waits until it has dealt with the new full-screen window.
    PlaceRoot();
    // The fade's clock starts first: its first step does not wait for the work below.
    // A copy of the screen is darkened already: it shows whole from the first
    // step (no curve jumps to the end).
    Fade(Launch::BackdropAlpha, screenCopy ? 0u : static_cast<uint32_t>(EFFECT_EASE_OUT));
    // A window mapped later stands above: the backdrop is up (and on top) before
    // the menu's items appear, so they stand above it.
    MapBackdrop();
    if (raise)
        Raise();
    HideAllWidgets();
    QueueRootMenu();
    // Last: the first sound of a run opens the sound library (about 2 ms),
    // which the backdrop's map does not wait for.
    SoundManager::Play(SOUND_LAUNCHER_SHOW);
}

void LaunchWindow::MapBackdrop()
{
    // The fade's first step (the step the timer's first tick would take) goes
    // before the map, and the map fills the window with the backdrop's colour:
    // the compositor's first frame of the new window is then already darker
    // than the desktop. A step sent after the map, and the colour GDK's own
    // map leaves to a clear afterwards, reached the screen a frame later.
    animator.StepFirst();
    objectDC.MapFilled();
    ZynObject::Show(true);
}

void LaunchWindow::QueueRootMenu()
{
    // The compositor composes the backdrop's first frame while the program's
    // later requests wait behind it, and the root column's maps (GTK's show
    // of each item, its content, its place in the stacking order) made that
    // frame wait for them. The items start at alpha 0, invisible until the
    // column's first tick: they map with the fade's first tick instead, their
    // animation timed from this show, so the column shows as it would have.
    rootMenuFrom = zplat::TickCount();
    rootMenuQueued = tray && tray->menu;
}

void LaunchWindow::ShowRootMenu()
{
    rootMenuQueued = false;
    if (!shown || !tray || !tray->menu || !tray->menu->Show(true))
        return;
    tray->menu->animator.TimeFrom(rootMenuFrom);
    tray->menu->animator.StepFirst();
}

void LaunchWindow::HideSequence()
{
    if (!closing) {
        ShowEnabledWidgets();
        HotkeyManager::SetHook(true);
        SoundManager::Play(SOUND_LAUNCHER_HIDE);
    }
    rootMenuQueued = false;
    if (tray && tray->menu)
        tray->menu->Show(false);
    Fade(0, EFFECT_EASE_IN);
    shown = false;
}

// Without a compositor nothing blends: the translucent black would show
// opaque. The backdrop then shows the screen as it is before the open,
// darkened as that black would darken it. Kept while the backdrop still shows
// (a fade-out turned back), which a new copy would darken twice; at alpha 0 it
// shows nothing. True while the backdrop is such a copy.
bool LaunchWindow::TakeScreenBackdrop()
{
    const bool onScreen = IsShown() && frame.alpha > 0;
    if (!screenBackdrop && !onScreen && !zplat::GetWindowService().IsComposited()) {
        CoverScreen();
        screenBackdrop = objectDC.UpdateScreen(Launch::BackdropAlpha, true);
    }
    return screenBackdrop;
}

// The hidden backdrop goes back to its one colour; the server frees the copy.
void LaunchWindow::DropScreenBackdrop()
{
    if (!screenBackdrop)
        return;
    screenBackdrop = false;
    CoverScreen();
    objectDC.UpdateSolid(BackdropColour, true);
}

void LaunchWindow::CoverScreen()
{
    objectDC.pos = Launch::ScreenOrigin;
    objectDC.size = Launch::ScreenSize;
}

void LaunchWindow::FollowMonitors()
{
    Launch::FollowScreen(PrimaryScreen());
    // A copy of the screen stays as it is while it shows; it goes back to the
    // colour, over the new screen, when the launcher has faded out.
    if (screenBackdrop)
        return;
    CoverScreen();
    objectDC.UpdateSolid(BackdropColour, true);
}

void LaunchWindow::Fade(int alpha, uint32_t curve)
{
    AnimationFrame end;
    end.alpha = alpha;
    end.flags = FRAME_ALPHA;
    // Locked: a new fade replaces one in progress, from the alpha reached.
    Animate(animator, EFFECT_LOCK | curve, end);
}

void LaunchWindow::PlaceRoot()
{
    if (Launch::LaunchMode == 0)
        Launch::LaunchPoint = Launch::CursorPoint(wxGetMousePosition(), Launch::Screen());
    if (tray)
        tray->Move(Launch::LaunchPoint);
}

void LaunchWindow::OnShow(wxShowEvent& event)
{
    event.Skip();
    if (event.IsShown() && !shown && !closing)
        ShowSequence(true);
}

void LaunchWindow::OnBackgroundClick(wxMouseEvent&)
{
    HideSequence();
}

void LaunchWindow::OnHotkey(wxKeyEvent&)
{
    // The same rule as every other way of opening the launcher.
    if (!ModalOpenFlag)
        Toggle();
}

void LaunchWindow::OnClose(wxCloseEvent&)
{
    if (closing)
        return;
    savedAtClose = SaveLauncherXml();
    closing = true;
    if (!shown) {
        DestroyNow();
        return;
    }
    rootMenuQueued = false;
    if (tray && tray->menu)
        tray->menu->Show(false);
    Fade(0, EFFECT_EASE_IN);
    shown = false;
}

void LaunchWindow::ApplyFrame(AnimationFrame& f)
{
    if (f.flags & FRAME_ALPHA) {
        frame.alpha = f.alpha;
        frame.flags |= FRAME_ALPHA;
    }
    CoverScreen();
    objectDC.SetAlpha(frame.alpha);
    objectDC.UpdateAlpha();
    if (rootMenuQueued)
        ShowRootMenu();
}

void LaunchWindow::OnAnimationEnd()
{
    if (frame.alpha != 0)
        return;
    wxTopLevelWindow::Show(false);
    if (closing)
        DestroyNow();
    else
        DropScreenBackdrop();
}

void LaunchWindow::DestroyNow()
{
    Destroy();
    // The deletion waits for the next idle time, which only a toolkit event
    // brings: after a signal ended the session none may come.
    wxWakeUpIdle();
}

bool LaunchWindow::Build()
{
    Menuable::SetMenuMaker(NewMenu); // the tree's menus are of the launcher's kinds
    tray = new IconTray(this);
    const wxString path = AppPath(MenuFile);
    wxXmlDocument doc;
    const bool loaded = MenuXml::Load(doc, path);
    if (loaded) {
        wxXmlNode* root = doc.GetRoot();
        wxXmlNode* menu = root ? root->GetChildren() : nullptr;
        if (!MenuXml::Expect(root, "Launcher"))
            ZLOG_ERROR("Error parsing xml, invalid XML file.");
        else if (!MenuXml::Expect(menu, "menu"))
            ZLOG_ERROR("Error parsing xml, invalid root menu.");
        else if (menu->GetAttribute("type") != "1")
            ZLOG_ERROR("Error parsing xml, root menu must be type 1.");
        else if (!tray->BuildMenu(menu))
            ZLOG_ERROR("Cannot build root menu.");
    }
    if (!tray->menu)
        tray->CreateMenu(MENU_TYPE_ICON);
    AppendBuiltIns();
    // Whatever the tree would not write back as it was read is kept aside.
    if (wxFileExists(path)) {
        const std::unique_ptr<wxXmlNode> tree = TreeElement();
        if (!loaded || !MenuXml::SameData(doc.GetRoot(), tree.get()))
            keepFile = !KeepBackup(path);
    }
    return true;
}

void LaunchWindow::PrepareRoot()
{
    Ready(); // the backdrop, hidden at alpha 0 until the first fade
    // The items an idle turn each: each costs the toolkit a few round trips,
    // and a key pressed meanwhile waits for one item at most.
    if (!preparing && wxTheApp) {
        preparing = true;
        wxTheApp->Bind(wxEVT_IDLE, &LaunchWindow::OnPrepareIdle, this);
    }
}

void LaunchWindow::OnPrepareIdle(wxIdleEvent& event)
{
    event.Skip();
    if (tray && tray->menu && tray->menu->Prepare())
        event.RequestMore();
    else
        StopPreparing();
}

void LaunchWindow::StopPreparing()
{
    if (preparing && wxTheApp)
        wxTheApp->Unbind(wxEVT_IDLE, &LaunchWindow::OnPrepareIdle, this);
    preparing = false;
}

void LaunchWindow::AppendBuiltIns()
{
    MenuImpl* root = tray->menu;
    if (!root)
        return;
    for (const BuiltInGroup& group : BuiltIns) {
        Menuable* entry = root->Append(group.name, ACTION_SUBMENU, wxString(), group.icon);
        MenuImpl* list = entry ? entry->CreateMenu(MENU_TYPE_LIST) : nullptr;
        if (!list)
            continue;
        list->Clear(); // the placeholder a new menu starts with
        for (const BuiltIn& e : group.entries)
            list->Append(e.name, e.action, e.command, e.icon);
    }
}

std::unique_ptr<wxXmlNode> LaunchWindow::TreeElement()
{
    auto root = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "Launcher");
    if (tray)
        tray->SaveMenu(root.get());
    return root;
}

bool LaunchWindow::SaveLauncherXml()
{
    if (keepFile) {
        ZLOG_ERROR("Cannot write \"%s\": it was not read completely and no copy of it could be kept.", MenuFile);
        return false;
    }
    wxXmlDocument doc;
    doc.SetRoot(TreeElement().release());
    std::string bytes;
    if (!XmlFile::Write(doc, bytes)) {
        ZLOG_ERROR("Cannot write \"%s\": the menu tree cannot be written as XML.", MenuFile);
        return false;
    }
    // The next start would refuse a larger file: the old one stays.
    if (bytes.size() > static_cast<size_t>(XmlFile::MaxBytes)) {
        ZLOG_ERROR("Cannot write \"%s\": the menu would be larger than %ld bytes.", MenuFile, XmlFile::MaxBytes);
        return false;
    }
    // A failed write leaves the old file whole.
    wxString error;
    if (!WriteFileAtomically(AppPath(MenuFile), bytes, error)) {
        ZLOG_ERROR("Cannot write \"%s\": %s.", MenuFile, error);
        return false;
    }
    return true;
}
