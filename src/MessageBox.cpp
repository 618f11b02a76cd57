#include "MessageBox.h"
#include "ScreenArea.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

namespace {

// Where the box may break a line.
bool IsBreak(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Measures runs of text as a box draws them, in bold (as its main text may be).
class RunFitter {
public:
    RunFitter() : limit(PrimaryScreen().GetWidth() / 3)
    {
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
        // No character is drawn wider than twice the font's height: shorter runs fit unmeasured.
        widest = 2 * std::max(dc.GetCharHeight(), 1);
    }

    // run, or its start and end around an ellipsis, as much of both as fits the limit.
    wxString Fit(const wxString& run)
    {
        if (run.length() * widest <= static_cast<size_t>(limit) || Width(run) <= limit)
            return run;
        // The most characters kept on each side that still fit.
        size_t fits = 0, over = run.length() / 2;
        while (fits + 1 < over) {
            const size_t keep = (fits + over) / 2;
            if (Width(Cut(run, keep)) <= limit)
                fits = keep;
            else
                over = keep;
        }
        return Cut(run, fits);
    }

private:
    static wxString Cut(const wxString& run, size_t keep)
    {
        return run.Left(keep) + wxString::FromUTF8("\u2026") + run.Right(keep);
    }
    int Width(const wxString& text) const { return dc.GetTextExtent(text).x; }

    wxScreenDC dc;
    int limit;
    int widest = 1;
};

// Without the toolkit's windows there is no screen to measure on, nor a box to show.
bool CanMeasure()
{
    const wxAppConsole* app = wxAppConsole::GetInstance();
    return app && app->IsGUI();
}

// text with each of its runs fitted.
wxString Shaped(const wxString& text, RunFitter& fitter)
{
    wxString shaped, run;
    for (const wxUniChar c : text) {
        if (!IsBreak(c)) {
            run += c;
            continue;
        }
        shaped += fitter.Fit(run) + c;
        run.clear();
    }
    return shaped + fitter.Fit(run);
}

} // namespace

wxString BoxText(const wxString& text)
{
    if (!CanMeasure())
        return text;
    RunFitter fitter;
    return Shaped(text, fitter);
}

int ShowMessageBox(const wxString& text, const wxString& title, long style)
{
    return wxMessageBox(BoxText(text), title, style, nullptr);
}

void BoxLog::Flush()
{
    // Only when a box is to show: the records waiting for one may be many.
    if (m_bHasMessages && CanMeasure()) {
        RunFitter fitter;
        for (wxString& message : m_aMessages)
            message = Shaped(message, fitter);
    }
    wxLogGui::Flush();
}
