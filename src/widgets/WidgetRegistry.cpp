/*
 * Holds the three widgets behind one registry that shows, hides, finds and enables them by name
 * and writes their enable flags to the core config. CreateWidgets builds them and registers one
 * monitor-change watch that re-places every widget. DeleteWidgets stops that watch before deleting
 * them. A widget is shown only while both the overall flag and its own flag are on.
 */
#include "WidgetRegistry.h"

#include <utility>

#include "ConfigImpl.h"
#include "ConfigKeys.h"
#include "HPBar.h"
#include "ImageWidget.h"
#include "SystemMonitor.h"
#include "zplat/Monitors.h"

namespace {

// The module's widgets, typed by their classes so each is deleted by its own destructor.
HPBar* hpBarWidget = nullptr;
ImageWidget* imageWidget = nullptr;
SystemMonitor* monitorWidget = nullptr;
WidgetRegistry registry;
// 0 means no watch is registered.
int monitorsWatch = 0;

// A null widget is skipped, so flags can be applied to whichever widgets exist.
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
    // The overall flag is applied last, so ShowEnabled already sees each widget's own flag.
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
    // A disabled widget is actively hidden here, since Show receives its own flag.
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

// This matches the fixed names that GetName returns, such as HP Bar, not translated ones.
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
    // It returns false and writes nothing while everything is disabled, for an unknown name, or
    // when the flag already has that value.
    if (!allEnabled || !widget || widget->IsEnabled() == enable)
        return false;
    widget->SetEnabled(enable);
    ShowEnabled();
    ConfigImpl* core = GetConfig(cfg::Core);
    const std::pair<const char*, const ZynWidget*> keys[] = {
        {cfg::EnableHPBar, hpBar}, {cfg::EnableSystemMonitor, monitor}, {cfg::EnableImageWidget, image}};
    // The flags of all existing widgets are written, not only the one that changed.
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
    // Toggle shares SetEnabled's refusals, so it changes nothing while the overall flag is off.
    return widget && SetEnabled(name, !widget->IsEnabled());
}

bool CreateWidgets()
{
    registry.monitor = monitorWidget = new SystemMonitor(nullptr);
    registry.image = imageWidget = new ImageWidget(nullptr);
    registry.hpBar = hpBarWidget = new HPBar(nullptr);
    // The watch is registered once and re-places whatever widgets the registry holds when the
    // monitors change.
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
    // The watch goes first, so a monitor change cannot call PlaceAll on widgets being deleted.
    zplat::StopWatchingMonitors(monitorsWatch);
    monitorsWatch = 0;
    // Each registry pointer is cleared before its widget is deleted, and each destructor stores
    // its own position.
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

// This saves positions without deleting anything; a widget not yet created is skipped.
void StoreWidgetPositions()
{
    if (hpBarWidget)
        hpBarWidget->StorePosition();
    if (imageWidget)
        imageWidget->StorePosition();
    if (monitorWidget)
        monitorWidget->StorePosition();
}
