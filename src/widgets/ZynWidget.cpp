#include "ZynWidget.h"

#include <algorithm>
#include <climits>
#include <utility>

#include <wx/event.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "AppShared.h"
#include "ConfigImpl.h"
#include "ConfigKeys.h"
#include "HPBar.h"
#include "ImageWidget.h"
#include "ScreenArea.h"
#include "SystemMonitor.h"
#include "ZynObject.h"
#include "zplat/Monitors.h"
#include "zplat/Windows.h"

namespace {

// The module's widgets, typed by their classes so each is deleted by its own destructor.
HPBar* hpBarWidget = nullptr;
ImageWidget* imageWidget = nullptr;
SystemMonitor* monitorWidget = nullptr;
WidgetRegistry registry;
int monitorsWatch = 0;

void EnableIf(ZynWidget* widget, const bool& on)
{
    if (widget)
        widget->SetEnabled(on);
}

} // namespace

void WidgetRegistry::LoadSettings()
{
    ConfigImpl* core = GetConfig(cfg::Core);
    EnableIf(monitor, core->ReadBool(cfg::Plugin, cfg::EnableSystemMonitor, true));
    EnableIf(image, core->ReadBool(cfg::Plugin, cfg::EnableImageWidget, true));
    EnableIf(hpBar, core->ReadBool(cfg::Plugin, cfg::EnableHPBar, true));
    SetAllEnabled(core->ReadBool(cfg::Plugin, cfg::Enable, true));
}

void WidgetRegistry::SetAllEnabled(const bool& on)
{
    allEnabled = on;
    if (on)
        ShowEnabled();
    else
        HideAll();
}

void WidgetRegistry::ShowEnabled()
{
    if (!allEnabled)
        return;
    for (ZynWidget* widget : {hpBar, monitor, image})
        if (widget)
            widget->Show(widget->IsEnabled());
}

void WidgetRegistry::HideAll()
{
    for (ZynWidget* widget : {monitor, image, hpBar})
        if (widget)
            widget->Show(false);
}

ZynWidget* WidgetRegistry::Find(const wxString& name) const
{
    for (ZynWidget* widget : {hpBar, monitor, image})
        if (widget && widget->GetName() == name)
            return widget;
    return nullptr;
}

bool WidgetRegistry::SetEnabled(const wxString& name, const bool& enable)
{
    ZynWidget* widget = Find(name);
    if (!allEnabled || !widget || widget->IsEnabled() == enable)
        return false;
    widget->SetEnabled(enable);
    ShowEnabled();
    ConfigImpl* core = GetConfig(cfg::Core);
    const std::pair<const char*, const ZynWidget*> keys[] = {
        {cfg::EnableHPBar, hpBar}, {cfg::EnableSystemMonitor, monitor}, {cfg::EnableImageWidget, image}};
    for (const auto& [key, w] : keys)
        if (w)
            core->WriteBool(cfg::Plugin, key, w->IsEnabled());
    return true;
}

void WidgetRegistry::PlaceAll()
{
    for (ZynWidget* widget : {hpBar, monitor, image})
        if (widget)
            widget->PlaceOnMonitors();
}

bool WidgetRegistry::Toggle(const wxString& name)
{
    const ZynWidget* widget = Find(name);
    return widget && SetEnabled(name, !widget->IsEnabled());
}

bool CreateWidgets()
{
    registry.monitor = monitorWidget = new SystemMonitor(nullptr);
    registry.image = imageWidget = new ImageWidget(nullptr);
    registry.hpBar = hpBarWidget = new HPBar(nullptr);
    if (!monitorsWatch)
        monitorsWatch = zplat::OnMonitorsChanged([] { registry.PlaceAll(); });
    return true;
}

void LoadWidgetSettings() { registry.LoadSettings(); }
void SetWidgetsEnabled(const bool& on) { registry.SetAllEnabled(on); }
void ShowEnabledWidgets() { registry.ShowEnabled(); }
void HideAllWidgets() { registry.HideAll(); }
ZynWidget* FindWidget(const wxString& name) { return registry.Find(name); }
bool SetWidgetEnabled(const wxString& name, const bool& enable) { return registry.SetEnabled(name, enable); }
bool ToggleWidget(const wxString& name) { return registry.Toggle(name); }

void DeleteWidgets()
{
    zplat::StopWatchingMonitors(monitorsWatch);
    monitorsWatch = 0;
    registry.hpBar = nullptr;
    delete hpBarWidget;
    hpBarWidget = nullptr;
    registry.image = nullptr;
    delete imageWidget;
    imageWidget = nullptr;
    registry.monitor = nullptr;
    delete monitorWidget;
    monitorWidget = nullptr;
}

void StoreWidgetPositions()
{
    if (hpBarWidget)
        hpBarWidget->StorePosition();
    if (imageWidget)
        imageWidget->StorePosition();
    if (monitorWidget)
        monitorWidget->StorePosition();
}

namespace WidgetWindow {

void Prepare(ZynObject* window, bool answerCaptureLoss)
{
    window->SetKind(zplat::WindowKind::NoActivate);
    window->RefuseFocus();
    // The toolkit insists that a lost capture be answered.
    if (answerCaptureLoss)
        window->Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
}

void Lower(ZynObject* window)
{
    window->MakeWindow(); // a window made when first shown keeps its place from before that
    zplat::GetWindowService().Lower(window->GetHandle());
}

wxPoint OnMonitors(long x, long y, const wxSize& size, const std::vector<wxRect>& monitors, const wxRect& primary)
{
    // Within int, the sums below cannot overflow a long.
    x = std::clamp<long>(x, INT_MIN, INT_MAX);
    y = std::clamp<long>(y, INT_MIN, INT_MAX);
    const long w = std::max(size.x, 1), h = std::max(size.y, 1);
    for (const wxRect& m : monitors)
        if (x >= m.x && y >= m.y && x + w <= long(m.x) + m.width && y + h <= long(m.y) + m.height)
            return wxPoint(static_cast<int>(x), static_cast<int>(y));
    const auto nearest = [](long value, int start, long room) {
        return static_cast<int>(std::clamp<long>(value, start, start + std::max(room, 0L)));
    };
    return wxPoint(nearest(x, primary.x, primary.width - w), nearest(y, primary.y, primary.height - h));
}

} // namespace WidgetWindow

WidgetPlace::WidgetPlace(const char* keyX, const char* keyY, const wxPoint& defaultOffset) : keyX(keyX), keyY(keyY)
{
    const wxPoint defaults = PrimaryScreen().GetPosition() + defaultOffset;
    ConfigImpl* core = GetConfig(cfg::Core);
    y = core->ReadLong(cfg::Plugin, keyY, defaults.y);
    x = core->ReadLong(cfg::Plugin, keyX, defaults.x);
}

wxPoint WidgetPlace::Shown(const wxSize& size) const
{
    return WidgetWindow::OnMonitors(x, y, size, MonitorAreas(), PrimaryScreen());
}

void WidgetPlace::Dragged(const wxPoint& pos)
{
    x = pos.x;
    y = pos.y;
}

void WidgetPlace::Store() const
{
    ConfigImpl* core = GetConfig(cfg::Core);
    core->WriteLong(cfg::Plugin, keyX, x);
    core->WriteLong(cfg::Plugin, keyY, y);
}

bool WidgetDrag::Press(const wxMouseEvent& event)
{
    if (ModalOpenFlag)
        return false;
    if (!window->HasCapture())
        window->CaptureMouse();
    offset = event.GetPosition();
    dragged = false;
    return true;
}

bool WidgetDrag::Motion(const wxMouseEvent& event)
{
    if (!event.LeftIsDown() || !window->HasCapture())
        return false;
    FollowPointer();
    return true;
}

void WidgetDrag::Release()
{
    if (!window->HasCapture())
        return;
    FollowPointer();
    window->ReleaseMouse();
}

void WidgetDrag::FollowPointer()
{
    // The toolkit also reports motion that does not move the pointer; only a move is a drag.
    const wxPoint pos = wxGetMousePosition() - offset;
    if (pos == window->GetPosition())
        return;
    dragged = true;
    follow(pos);
}
