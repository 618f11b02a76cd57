/*
 * Builds the sound settings page: a master checkbox, a three-column list with one row per event
 * sound, a hint, and a row of per-event controls below it. The rows come from EventNames in
 * sound-number order, each marked "Yes" in its enable column with an empty file cell. The hint,
 * the per-event checkbox and both buttons start disabled, and the list is handed to
 * form::EnableList with false. Nothing here reads or writes settings.
 */
#include "SoundPanel.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include "FormLayout.h"

// Ids come from wxNewId at static initialisation, so each is distinct within a run but may differ
// between runs.
const long SoundPanel::ID_STATICTEXT_TITLE = wxNewId();
const long SoundPanel::ID_STATICLINE_TITLE = wxNewId();
const long SoundPanel::ID_CHECKBOX_SOUND = wxNewId();
const long SoundPanel::ID_LISTCTRL_EVENT_LIST = wxNewId();
const long SoundPanel::ID_STATICTEXT_DESCRIP = wxNewId();
const long SoundPanel::ID_CHECKBOX_SWITCH = wxNewId();
const long SoundPanel::ID_BUTTON_CLEAR = wxNewId();
const long SoundPanel::ID_BUTTON_BROWSE = wxNewId();

// The table is empty, so no event of this panel is routed through it.
wxBEGIN_EVENT_TABLE(SoundPanel, wxPanel)
wxEND_EVENT_TABLE()

namespace {

// The event sounds in the order of their numbers.
const char* const EventNames[] = {
    wxTRANSLATE("Program Start"), wxTRANSLATE("Launcher Show"), wxTRANSLATE("Launcher Hide"), wxTRANSLATE("Item Select"),
    wxTRANSLATE("Menu Popup"),    wxTRANSLATE("Messages"),      wxTRANSLATE("Notification"),
};

} // namespace

// Default-constructed base first; Create then makes the window under parent, which the child
// controls below need as their parent.
SoundPanel::SoundPanel(wxWindow* parent)
{
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "wxID_ANY");

    StaticTextTitle = new wxStaticText(this, ID_STATICTEXT_TITLE, _("Sound Settings"), wxDefaultPosition, wxDefaultSize, 0, "ID_STATICTEXT_TITLE");
    StaticTextTitle->SetFont(form::TitleFont());
    StaticLineTitle = new wxStaticLine(this, ID_STATICLINE_TITLE, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL, "ID_STATICLINE_TITLE");
    CheckBoxSound = new wxCheckBox(this, ID_CHECKBOX_SOUND, _("Enable Sounds"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX_SOUND");
    CheckBoxSound->SetValue(true);
    ListCtrlEventList = new wxListCtrl(this, ID_LISTCTRL_EVENT_LIST, wxDefaultPosition, wxDefaultSize, wxLC_REPORT, wxDefaultValidator, "ID_LISTCTRL_EVENT_LIST");
    // Column 0 holds the event name, 1 the sound file and 2 the per-event switch; wxTRANSLATE only
    // marks the titles for extraction, and the widths are in pixels.
    form::AddColumns(ListCtrlEventList, {{wxTRANSLATE("Events"), 90}, {wxTRANSLATE("Sound files"), 250}, {wxTRANSLATE("Enable"), 50}});
    long row = 0;
    // Row index equals sound number because rows follow EventNames; wxGetTranslation does at run
    // time the translating that wxTRANSLATE only marked.
    for (const char* name : EventNames) {
        ListCtrlEventList->InsertItem(row, wxGetTranslation(name));
        ListCtrlEventList->SetItem(row, 2, _("Yes"));
        ++row;
    }
    // Called after the rows are filled, so the translated cell texts exist when the columns are
    // fitted.
    form::FitColumnsToCells(ListCtrlEventList);
    form::EnableList(ListCtrlEventList, false);
    StaticTextDescrip = new wxStaticText(this, ID_STATICTEXT_DESCRIP, _("Keep -Sound files- field blank to use system default."), wxDefaultPosition, wxDefaultSize, 0, "ID_STATICTEXT_DESCRIP");
    StaticTextDescrip->Disable();
    // Like the hint above, the per-event controls start disabled; CheckBoxSound is the one control
    // left enabled.
    CheckBoxSwitch = new wxCheckBox(this, ID_CHECKBOX_SWITCH, _("Enable"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX_SWITCH");
    CheckBoxSwitch->SetValue(true);
    CheckBoxSwitch->Disable();
    ButtonClear = new wxButton(this, ID_BUTTON_CLEAR, _("Clear"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ID_BUTTON_CLEAR");
    ButtonClear->Disable();
    ButtonBrowse = new wxButton(this, ID_BUTTON_BROWSE, _("Browse..."), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ID_BUTTON_BROWSE");
    ButtonBrowse->Disable();

    using form::ItemFlags;
    // Only the list has proportion 1, so it alone takes extra height; in the bottom row the switch
    // stretches and the buttons keep their size.
    auto* page = new wxBoxSizer(wxVERTICAL);
    form::AddTitle(page, StaticTextTitle, StaticLineTitle);
    page->Add(CheckBoxSound, 0, ItemFlags(wxALL, true), 6);
    page->Add(ListCtrlEventList, 1, ItemFlags(wxALL, true), 5);
    page->Add(StaticTextDescrip, 0, ItemFlags(wxBOTTOM | wxLEFT | wxRIGHT, true), 5);
    page->Add(form::Row({{CheckBoxSwitch, 1}, {ButtonClear, 0}, {ButtonBrowse, 0}}), 0, ItemFlags(wxALL, true), 5);
    SetSizer(page);
    // Fit sizes the panel to the sizer's minimum, and SetSizeHints makes that the smallest size it
    // can shrink to.
    page->Fit(this);
    page->SetSizeHints(this);
}

// The child controls belong to the window and go with it, so nothing is freed here.
SoundPanel::~SoundPanel() = default;
