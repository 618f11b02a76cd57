/*
 * Draws a status bar picture whose fill, hit points and level follow the battery charge and a
 * level that climbs with timer ticks. The picture sits on a draggable window with a name icon on
 * top of it. A one-shot timer is rearmed from the clock's place within the minute at each tick
 * while the bar is shown, and hiding stops it. Notify advances the level and calls Redraw, which
 * reads the battery and repaints barCanvas through DrawBar. The position lives in a WidgetPlace
 * that is read at construction and written back on destruction, and the name uses the same config.
 */
#include "HPBar.h"

#include <algorithm>

#include <wx/event.h>
#include <wx/intl.h>
#include <wx/textdlg.h>

#include "AppShared.h"
#include "BitmapDC.h"
#include "BitmapManager.h"
#include "ConfigImpl.h"
#include "ConfigKeys.h"
#include "ZynObject.h"
#include "zplat/SystemInfo.h"

namespace {

const wxPoint IconOffset(2, 34);
const int FillX = 81;
const int FillXShort = 83; // a bar that lost its rounded end starts past the trough's edge
const int FillY = 33;
const wxPoint DatePos(40, 20);
const wxPoint NamePos(42, 50);
const int NameSize = 17;
const int SmallestNameSize = 9;
const int NameGap = 4;      // kept clear before the hit points
const wxPoint HitPointsPos(263, 73);
const wxPoint LevelPos(315, 73);
const uint32_t TextColour = 0xDDFFFFFF;
const int HitPointsPerLevel = 500;
const char DefaultName[] = "Daskel";

} // namespace

// The maximum is 500 per level; with a known battery charge the current value is that percentage
// of it, otherwise it is full. Level 3 at 40 % gives 1500 and 1500 * 40 / 100 = 600.
HitPoints ComputeHitPoints(const int& level, const std::optional<int>& battery)
{
    HitPoints hp;
    hp.maximum = level * HitPointsPerLevel;
    hp.current = battery ? hp.maximum * *battery / 100 : hp.maximum;
    return hp;
}

// This indexes fills in the order the constructor loads them: below 25 % it picks red (2), below
// 50 % yellow (1), and otherwise green (0). So 24 gives 2 and 25 gives 1.
int HPFillIndex(const int& percent)
{
    return percent < 25 ? 2 : percent < 50 ? 1 : 0;
}

// The shown part is the right-hand end of the fill picture, because the source starts skipped
// pixels in. A 200-pixel fill at 40 % gives filled 80 and skipped 120, and drawing starts at
// FillXShort. At 99 % skipped is 2, so drawing starts at FillX.
HPFillSpan ComputeHPFillSpan(const int& percent, const int& fillWidth)
{
    HPFillSpan span;
    span.filled = percent * fillWidth / 100;
    span.skipped = fillWidth - span.filled;
    span.x = span.skipped >= 3 ? FillXShort : FillX;
    return span;
}

// One-digit levels are padded to two: 5 gives Lv.05, 10 gives Lv.10 and 100 gives Lv.100.
wxString HPLevelText(const int& level)
{
    return wxString::Format("Lv.%s%d", level <= 9 ? "0" : "", level);
}

HPBar::HPBar(wxWindow* parent)
{
    ConfigImpl* core = GetConfig(cfg::Core);
    playerName = core->ReadString(cfg::Plugin, cfg::HPName, wxString());
    place = WidgetPlace(cfg::HPPosX, cfg::HPPosY, wxPoint(640, 200));

    // These load in the order HPFillIndex counts: green, yellow, red.
    const char* const fillFiles[] = {"Images/etc/hp_green.png", "Images/etc/hp_yellow.png", "Images/etc/hp_red.png"};
    for (int i = 0; i < 3; ++i)
        fills[i] = BitmapManager::LoadScaledBitmap(fillFiles[i], wxDefaultSize);
    frame = BitmapManager::LoadScaledBitmap("Images/etc/hp_bar.png", wxDefaultSize);
    // The canvas starts as the frame, so the windows below take their size from it before the
    // first draw.
    barCanvas = frame;

    const wxPoint at = place.Shown(barCanvas.GetSize());
    barWindow = new StaticObject(parent, GetName(), at, barCanvas);
    iconWindow = new StaticObject(barWindow, "Add", at + IconOffset,
                                  BitmapManager::LoadScaledBitmap("Images/etc/hp_icon.png", wxDefaultSize));
    iconWindow->SetOwner(barWindow);
    WidgetWindow::Prepare(barWindow);
    WidgetWindow::Prepare(iconWindow);
    // Both windows move together, keeping the icon at IconOffset from the bar. The new spot stays
    // only in memory until StorePosition writes it.
    drag = WidgetDrag(barWindow, [this](const wxPoint& pos) {
        MoveTo(pos);
        place.Dragged(pos);
        // The toolkit may restack the dragged window over its helmet: the group is put back in order.
        WidgetWindow::Lower(barWindow);
    });

    barWindow->Bind(wxEVT_LEFT_DOWN, &HPBar::OnLeftDown, this);
    TakeDoubleClicksAsPresses(barWindow);
    barWindow->Bind(wxEVT_LEFT_UP, &HPBar::OnLeftUp, this);
    barWindow->Bind(wxEVT_MOTION, &HPBar::OnMouseMove, this);
    iconWindow->Bind(wxEVT_LEFT_UP, &HPBar::OnChooseName, this);

    Notify(); // the bar holds a picture before it is first shown
}

HPBar::~HPBar()
{
    // The timer is stopped before the windows go, so no tick redraws a destroyed window.
    Stop();
    StorePosition();
    barWindow->Destroy();
    iconWindow->Destroy();
}

void HPBar::StorePosition() const
{
    place.Store();
}

void HPBar::PlaceOnMonitors()
{
    MoveTo(place.Shown(barWindow->GetSize()));
}

void HPBar::MoveTo(const wxPoint& pos)
{
    barWindow->Move(pos);
    iconWindow->Move(pos + IconOffset);
}

bool HPBar::Show(const bool& show)
{
    // It returns false when nothing changes, so a repeated call neither redraws nor restarts the
    // timer.
    if (barWindow->IsShown() == show)
        return false;
    if (!show) {
        Stop();
        iconWindow->Show(false);
        return barWindow->Show(false);
    }
    // The time in the picture is the current one at once; the level waits for a real tick.
    Redraw();
    StartUntilNextMinute();
    WidgetWindow::Lower(barWindow);
    WidgetWindow::Lower(iconWindow);
    iconWindow->Show(true);
    return barWindow->Show(true);
}

wxString HPBar::GetName() const
{
    return "HP Bar";
}

// This runs at each timer tick: every TicksPerLevel ticks the level rises by one, never past
// MaxLevel. The timer is one-shot, so it is rearmed here, but only while the bar is shown; Show
// rearms it when the bar comes back.
void HPBar::Notify()
{
    ++tickCount;
    if (tickCount % TicksPerLevel == 0 && level < MaxLevel)
        ++level;
    Redraw();
    if (barWindow->IsShown())
        StartUntilNextMinute();
}

void HPBar::StartUntilNextMinute()
{
    const wxDateTime now = clock();
    // The delay is TickMs less the time already gone in the current minute: at 20.5 s past the
    // minute it is TickMs minus 20500 ms.
    const int intoMinute = now.GetSecond() * 1000 + now.GetMillisecond();
    Start(TickMs - intoMinute, wxTIMER_ONE_SHOT);
}

void HPBar::Redraw()
{
    // BatteryPercent may be empty, and ComputeHitPoints then gives full hit points.
    const HitPoints hp = ComputeHitPoints(level, zplat::GetSystemInfo().BatteryPercent());
    DrawBar(clock(), playerName, hp.current, hp.maximum, level);
    barWindow->SetBitmap(barWindow->GetName(), barCanvas);
}

void HPBar::DrawBar(const wxDateTime& now, const wxString& name, const int& current, const int& maximum, const int& shownLevel)
{
    // A frame that failed to load leaves nothing to draw on.
    if (!barCanvas.IsOk())
        return;
    BitmapDC canvas(barCanvas);
    // A zero maximum gives 0 % instead of dividing by zero.
    const int percent = maximum > 0 ? current * 100 / maximum : 0;
    const Picture& fill = fills[HPFillIndex(percent)];
    const HPFillSpan span = ComputeHPFillSpan(percent, fill.GetWidth());

    // The canvas is cleared each time; then the fill goes down, the frame is blended over it, and
    // the text is drawn on top.
    canvas.Fill(0);
    canvas.Blit(fill, wxRect(span.skipped, 0, span.filled, fill.GetHeight()), wxPoint(span.x, FillY));
    canvas.BlendBitmap(frame, wxPoint(0, 0), 255);

    canvas.DrawGlyphText(now.Format("%Y-%m-%d %H:%M"), DatePos, TextColour, DefaultTextSize);
    const wxString hitPoints = wxString::Format("%d / %d", current, maximum);
    // An empty name, as after confirming an empty dialog, is shown as DefaultName.
    const wxString shownName = name.empty() ? wxString(DefaultName) : name;
    canvas.DrawGlyphText(shownName, NamePos, TextColour, NameFitSize(shownName, hitPoints));
    canvas.DrawGlyphTextCentered(hitPoints, HitPointsPos, TextColour, DefaultTextSize);
    // "Lv.100" would lose its last digit at the canvas edge: it moves left just enough.
    const wxString levelText = HPLevelText(shownLevel);
    const int lastStart = MeasureGlyphText(levelText.Left(levelText.length() - 1), DefaultTextSize);
    // lastStart is where the last character begins. Taking that character as DefaultTextSize wide,
    // the text may start no later than the canvas width minus 1 minus both; otherwise it stays at
    // LevelPos.
    const int levelX = std::min(LevelPos.x, barCanvas.GetWidth() - 1 - DefaultTextSize - lastStart);
    canvas.DrawGlyphText(levelText, wxPoint(levelX, LevelPos.y), TextColour, DefaultTextSize);
}

int HPBar::NameFitSize(const wxString& name, const wxString& hitPoints)
{
    // A name too long for the room between the helmet and the hit points is drawn smaller.
    const int right = HitPointsPos.x - MeasureGlyphText(hitPoints, DefaultTextSize) / 2 - NameGap;
    int size = NameSize;
    // It shrinks one step at a time from NameSize. At SmallestNameSize it stops, and the name is
    // drawn even if it still runs into the hit points.
    while (size > SmallestNameSize && NamePos.x + MeasureGlyphText(name, size) > right)
        --size;
    return size;
}

void HPBar::OnLeftDown(wxMouseEvent& event)
{
    // The event is skipped only when the press starts a drag; while a modal is open the press is
    // swallowed.
    if (drag.Press(event))
        event.Skip();
}

void HPBar::OnMouseMove(wxMouseEvent& event)
{
    if (drag.Motion(event))
        event.Skip();
}

void HPBar::OnLeftUp(wxMouseEvent& event)
{
    drag.Release();
    // Release may have moved the bar, so after every press it is put back below the other windows.
    WidgetWindow::Lower(barWindow);
    event.Skip();
}

void HPBar::OnChooseName(wxMouseEvent& event)
{
    // No dialog opens while another modal one is up.
    if (ModalOpenFlag)
        return;
    wxTextEntryDialog dialog(iconWindow, _("Please input your name."), _("Choose Name"), wxEmptyString,
                             wxOK | wxCANCEL | wxCENTRE, wxDefaultPosition);
    if (dialog.ShowModal() == wxID_OK) {
        playerName = dialog.GetValue();
        --tickCount; // a redraw, not a tick
        // Notify repaints with the new name and, if the bar is shown, rearms the timer from the
        // current time.
        Notify();
        // The name is written only on OK; Cancel keeps the old one.
        GetConfig(cfg::Core)->WriteString(cfg::Plugin, cfg::HPName, playerName);
    }
    event.Skip();
}
