// The module that makes the desktop widgets and keeps them: exactly one HP bar,
// one system monitor and one image widget. The rest of the program reaches them
// only through the functions below.
#pragma once

#include <wx/string.h>

class ZynWidget;

// The three widgets and the master switch, with the rules for showing and
// switching them. The module keeps one; tests build their own over stand-ins.
class WidgetRegistry {
public:
    // Reads the three switches and then the master switch from "Core" (Plugin/...).
    void LoadSettings();
    // Sets the master switch, then shows the enabled widgets or hides all.
    void SetAllEnabled(const bool& on);
    // While the master switch is on: each widget shown as its own switch says.
    void ShowEnabled();
    void HideAll();
    // Exact, case-sensitive match of a widget's name; null when none matches.
    ZynWidget* Find(const wxString& name) const;
    // Switches one widget and writes the three switches; false when the master
    // switch is off, the name is unknown or the widget already is in that state.
    bool SetEnabled(const wxString& name, const bool& enable);
    bool Toggle(const wxString& name);
    // Each widget where it belongs on the monitors there are now.
    void PlaceAll();

    ZynWidget* hpBar = nullptr;
    ZynWidget* monitor = nullptr;
    ZynWidget* image = nullptr;
    bool allEnabled = false; // the master switch as last applied
};

bool CreateWidgets();
void LoadWidgetSettings();
void SetWidgetsEnabled(const bool& on);
void ShowEnabledWidgets();
void HideAllWidgets();
// Deletes the widgets; each writes its position into "Core".
void DeleteWidgets();
// Writes each widget's position into "Core" as its deletion would, from what the
// program knows of its windows, without asking the display.
void StoreWidgetPositions();
ZynWidget* FindWidget(const wxString& name);
bool SetWidgetEnabled(const wxString& name, const bool& enable);
bool ToggleWidget(const wxString& name);
