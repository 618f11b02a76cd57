/*
 * A modal dialog for choosing an icon's three image files. It has one row each for the normal,
 * hover and press states, and each row pairs a label with a file picker limited to existing files
 * matching PngWildcard. Below the rows come a note, a line and standard OK and Cancel buttons.
 * SetPaths fills the pickers before ShowModal, and GetPaths reads them after it.
 * IconSettingDialog::OnIconPickerButton uses it in that order.
 */
#include "IconPickerDialog.h"

#include <wx/button.h>
#include <wx/filepicker.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "BitmapManager.h"

// Each ID comes from wxNewId at static initialisation, so it is distinct within the run.
const long IconPickerDialog::ID_FILEPICKERCTRL_NORMAL = wxNewId();
const long IconPickerDialog::ID_FILEPICKERCTRL_HOVER = wxNewId();
const long IconPickerDialog::ID_FILEPICKERCTRL_PRESS = wxNewId();
const long IconPickerDialog::ID_STATICTEXT_NORMAL = wxNewId();
const long IconPickerDialog::ID_STATICTEXT_HOVER = wxNewId();
const long IconPickerDialog::ID_STATICLINE1 = wxNewId();
const long IconPickerDialog::ID_STATICTEXT4 = wxNewId();
const long IconPickerDialog::ID_STATICTEXT_PRESS = wxNewId();

// The table is empty. The OK and Cancel buttons use the standard IDs, which wxDialog itself
// handles by ending the modal loop with that ID.
wxBEGIN_EVENT_TABLE(IconPickerDialog, wxDialog)
wxEND_EVENT_TABLE()

namespace {

// The minimum width of each path field, counted in characters of that field's font.
const int PathFieldChars = 44;

// The toolkit names the filter of a bare pattern such as PngWildcard "Files (%s)"
// through its own lookup, which finds the program's catalog (its own are left out).
[[maybe_unused]] const char* const FilterName = wxTRANSLATE("Files (%s)");

} // namespace

IconPickerDialog::IconPickerDialog(wxWindow* parent)
{
    Create(parent, wxID_ANY, _("Icon Picker"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "wxID_ANY");
    SetIcons(BitmapManager::AppIcons());
    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);

    // One row per state: its label and a picker of existing PNG files.
    auto addRow = [&](wxStaticText*& label, long labelId, const char* labelName, const wxString& text,
                      wxFilePickerCtrl*& picker, long pickerId, const char* pickerName, const wxString& message) {
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        label = new wxStaticText(this, labelId, text, wxDefaultPosition, wxDefaultSize, 0, labelName);
        // With proportion 1 for the label and 8 for the picker, the picker gets eight ninths of
        // any spare width.
        row->Add(label, 1, wxALL | wxALIGN_CENTER, 5);
        // The picker starts empty. wxFLP_FILE_MUST_EXIST keeps the browse dialog to files that
        // exist, and wxFLP_USE_TEXTCTRL also lets a path be typed.
        picker = new wxFilePickerCtrl(this, pickerId, wxEmptyString, message, PngWildcard, wxDefaultPosition,
                                      wxDefaultSize, wxFLP_USE_TEXTCTRL | wxFLP_OPEN | wxFLP_FILE_MUST_EXIST,
                                      wxDefaultValidator, pickerName);
        // The dialog is as wide as its note, which is short in some languages: a path
        // such as "Images/launcher/terminal_small_normal.png" still shows whole.
        if (wxTextCtrl* field = picker->GetTextCtrl())
            field->SetMinSize(wxSize(field->GetCharWidth() * PathFieldChars, -1));
        row->Add(picker, 8, wxALL | wxALIGN_CENTER, 5);
        // Each row gets proportion 1 in the vertical sizer, so the rows share extra height
        // equally.
        main->Add(row, 1, wxALL | wxEXPAND, 5);
    };
    addRow(StaticTextNormal, ID_STATICTEXT_NORMAL, "ID_STATICTEXT_NORMAL", _("Normal"), FilePickerCtrlNormal,
           ID_FILEPICKERCTRL_NORMAL, "ID_FILEPICKERCTRL_NORMAL", _("Select an icon"));
    addRow(StaticTextHover, ID_STATICTEXT_HOVER, "ID_STATICTEXT_HOVER", _("Hover"), FilePickerCtrlHover,
           ID_FILEPICKERCTRL_HOVER, "ID_FILEPICKERCTRL_HOVER", _("Select the hover icon"));
    addRow(StaticTextPress, ID_STATICTEXT_PRESS, "ID_STATICTEXT_PRESS", _("Press"), FilePickerCtrlPress,
           ID_FILEPICKERCTRL_PRESS, "ID_FILEPICKERCTRL_PRESS", _("Select the press icon"));

    StaticText4 = new wxStaticText(this, ID_STATICTEXT4, _("* Leave 'Press' icon blank to use same icon as Hover state."),
                                   wxDefaultPosition, wxDefaultSize, 0, "ID_STATICTEXT4");
    main->Add(StaticText4, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 10);
    StaticLine1 = new wxStaticLine(this, ID_STATICLINE1, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL,
                                   "ID_STATICLINE1");
    main->Add(StaticLine1, 0, wxALL | wxEXPAND, 5);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer();
    // An empty label on a standard ID gets the toolkit's stock label for OK or Cancel.
    buttons->AddButton(new wxButton(this, wxID_OK, wxEmptyString));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, wxEmptyString));
    // Realize orders the two buttons as the platform expects before the sizer is added.
    buttons->Realize();
    main->Add(buttons, 1, wxALL | wxALIGN_CENTER, 5);

    SetSizer(main);
    // Fit sizes the dialog to its content, and SetSizeHints keeps it from being shrunk below that
    // size.
    main->Fit(this);
    main->SetSizeHints(this);
}

void IconPickerDialog::SetPaths(const wxVector<wxString>& paths)
{
    wxFilePickerCtrl* const pickers[] = {FilePickerCtrlNormal, FilePickerCtrlHover, FilePickerCtrlPress};
    // A missing entry clears its picker and any entry past the third is ignored. For example,
    // {"a.png"} leaves hover and press blank.
    for (size_t i = 0; i < 3; ++i)
        pickers[i]->SetPath(i < paths.size() ? paths[i] : wxString());
}

wxVector<wxString> IconPickerDialog::GetPaths()
{
    // Always exactly three entries in normal, hover, press order, any of which may be empty.
    wxVector<wxString> paths;
    paths.push_back(FilePickerCtrlNormal->GetPath());
    paths.push_back(FilePickerCtrlHover->GetPath());
    paths.push_back(FilePickerCtrlPress->GetPath());
    return paths;
}
