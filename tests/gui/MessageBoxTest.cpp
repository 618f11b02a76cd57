// The texts of the program's message boxes: a run of text no line break may split
// (a long path) is cut in its middle so a box never grows wider than the monitor;
// what the log's boxes show goes through the same shaping.
#include <gtest/gtest.h>

#include <wx/dcscreen.h>
#include <wx/settings.h>

#include "LogWindow.h"
#include "MessageBox.h"
#include "ScreenArea.h"
#include "TestSupport.h"

namespace {

const wxString Ellipsis = wxString::FromUTF8("\u2026");

int BoldWidth(const wxString& text)
{
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    return dc.GetTextExtent(text).x;
}

// A log target of the program that keeps what its box would show instead of showing it.
template <class Log>
class KeptBoxes : public Log {
public:
    wxString shown;

private:
    void DoShowSingleLogMessage(const wxString& message, const wxString&, int) override { shown = message; }
    void DoShowMultipleLogMessages(const wxArrayString& messages, const wxArrayInt&, const wxArrayLong&,
                                   const wxString&, int) override
    {
        shown = wxJoin(messages, '\n', '\0');
    }
};

wxString Repeat(const wxString& piece, int times)
{
    wxString out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// What the box of a target of type Log shows for one error.
template <class Log>
wxString BoxOf(const wxString& error)
{
    KeptBoxes<Log> log;
    wxLog* previous = wxLog::SetActiveTarget(&log);
    wxLogError("%s", error);
    log.Flush();
    wxLog::SetActiveTarget(previous);
    return log.shown;
}

} // namespace

TEST(MessageBoxText, ARunTooWideIsCutInItsMiddleAndTheRestStays)
{
    const int limit = PrimaryScreen().GetWidth() / 3;
    ASSERT_GT(limit, 0);
    const wxString path = "/tmp/" + wxString('x', 2500) + wxString('y', 2495) + "/zyn-utils";
    const wxString text = "Cannot make \"" + path + "\":\tFile name too long.\nSecond line";
    const wxString shaped = BoxText(text);
    ASSERT_LT(shaped.length(), text.length());
    EXPECT_TRUE(shaped.StartsWith("Cannot make \"/tmp/xxx")) << shaped;
    EXPECT_TRUE(shaped.EndsWith("yyy/zyn-utils\":\tFile name too long.\nSecond line")) << shaped;
    const wxString run = shaped.AfterFirst(' ').AfterFirst(' ').BeforeFirst('\t');
    ASSERT_NE(run.Find(Ellipsis), wxNOT_FOUND) << run;
    EXPECT_LE(BoldWidth(run), limit);
    // Cut in its middle: as much of its start as of its end, and as much of both as fits.
    const wxString head = run.BeforeFirst(Ellipsis[0]), tail = run.AfterFirst(Ellipsis[0]);
    EXPECT_EQ(head.length(), tail.length());
    const wxString whole = "\"" + path + "\":";
    EXPECT_GT(BoldWidth(whole.Left(head.length() + 1) + Ellipsis + whole.Right(tail.length() + 1)), limit);
    EXPECT_EQ(BoxText(shaped), shaped) << "a shaped text is shaped already";

    // Wide characters count by their width; what fits stays as it is, however long.
    const wxString wide = BoxText(wxString(wxUniChar(0x6C49), 3000));
    EXPECT_NE(wide.Find(Ellipsis), wxNOT_FOUND);
    EXPECT_LE(BoldWidth(wide), limit);
    for (const wxString& kept : {wxString("Fatal Error"), wxString(""), wxString(" \n "),
                                 Repeat("a ", 3000), wxString('x', 20) + "\n" + wxString('y', 20)})
        EXPECT_EQ(BoxText(kept), kept) << kept;
}

TEST(MessageBoxText, TheLogsBoxesShowTheShapedText)
{
    const zyntest::ScopedAppDir app; // the verbose log's file
    const wxString path = "/tmp/" + wxString('x', 4995);
    const wxString error = "Cannot open \"" + path + "\": no such file.";
    for (const wxString& shown : {BoxOf<BoxLog>(error), BoxOf<LogWindow>(error)}) {
        EXPECT_EQ(shown, BoxText(error));
        EXPECT_NE(shown.Find(Ellipsis), wxNOT_FOUND) << shown;
    }
}
