// The program's plain message boxes (the fatal errors, the crash report and the
// log's boxes). The toolkit sizes a box to its longest unbroken run of text: a
// long path (a deep folder, a long XDG_RUNTIME_DIR) would make it wider than the
// X server can draw, and it would show nothing. Their texts go through BoxText.
#pragma once

#include <wx/log.h>
#include <wx/string.h>

// text with each run of it that no line break may split and that is wider than a
// third of the primary monitor cut in its middle with an ellipsis, so a box that
// shows it is no wider than that monitor. Anything else stays as it is.
wxString BoxText(const wxString& text);

// The toolkit's message box with BoxText(text).
int ShowMessageBox(const wxString& text, const wxString& title, long style);

// The toolkit's log target that collects records for its box, the records' texts
// shaped by BoxText when the box shows.
class BoxLog : public wxLogGui {
public:
    void Flush() override;
};
