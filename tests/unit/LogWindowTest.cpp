#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include <wx/log.h>

#include "ConfigImpl.h"
#include "ConfigKeys.h"
#include "EarlyLog.h"
#include "LogWindow.h"
#include "SystemPaths.h"
#include "TestSupport.h"
#include "WriteCases.h"

using zyntest::ReadFile;

namespace {

// Records what the toolkit's log dialog would show instead of showing it.
template <class Target>
class Shown : public Target {
public:
    std::vector<std::vector<std::string>> shown;
    // Restoring the previous target flushes this one: do it while the recorders still exist.
    ~Shown() override { this->Flush(); }

private:
    void DoShowSingleLogMessage(const wxString& message, const wxString&, int) override
    {
        shown.push_back({message.utf8_string()});
    }
    void DoShowMultipleLogMessages(const wxArrayString& messages, const wxArrayInt&, const wxArrayLong&,
                                   const wxString&, int) override
    {
        shown.emplace_back();
        for (const wxString& m : messages)
            shown.back().push_back(m.utf8_string());
    }
};
using ShownLogWindow = Shown<LogWindow>;
// The toolkit's own box target, as the program has it without the verbose log.
using ShownLogBoxes = Shown<wxLogGui>;

// What the process writes to standard error while it exists.
class StandardError {
public:
    StandardError() : saved(dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    ~StandardError() { Restore(); }
    std::string Text()
    {
        Restore();
        return ReadFile(file);
    }

private:
    void Restore()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        saved = -1;
    }

    zyntest::TempDir dir;
    std::string file = dir / "stderr.txt";
    int saved;
};

class LogWindowTest : public testing::Test {
protected:
    void SetUp() override { GetConfig(cfg::Core)->WriteBool(cfg::General, cfg::VerboseMode, true); }
    void TearDown() override { wxLog::SetVerbose(false); }
    std::string LogFile() const { return ReadFile(app / "Verbose.log"); }

    zyntest::ScopedAppDir app;
};

TEST_F(LogWindowTest, WritesItsRunsHeaderThenOneTaggedLinePerRecord)
{
    ASSERT_TRUE(zyntest::WriteFile(app / "Verbose.log", "Zyn Utils Verbose Log - old run\n10:00:00 <Info> old\n"));
    wxLog* const before = wxLog::GetActiveTarget();
    {
        ShownLogWindow log;
        EXPECT_EQ(wxLog::GetActiveTarget(), &log);
        EXPECT_TRUE(wxLog::GetVerbose());
        wxLogError("an error %d", 1);
        wxLogWarning("a warning");
        wxLogMessage("a message");
        wxLogVerbose("progress");
        wxLogGeneric(wxLOG_Debug, "debugging");
        wxLogGeneric(wxLOG_Trace, "tracing");
        wxLogGeneric(wxLOG_User, wxString::FromUTF8("user level, ünïcode"));
    }
    EXPECT_EQ(wxLog::GetActiveTarget(), before) << "the previous target is back";

    const std::string text = LogFile();
    EXPECT_EQ(text.find('\r'), std::string::npos) << "lines end in LF alone";
    const std::regex expected("Zyn Utils Verbose Log - \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\n"
                              "\\d\\d:\\d\\d:\\d\\d <Error> an error 1\n"
                              "\\d\\d:\\d\\d:\\d\\d <Warning> a warning\n"
                              "\\d\\d:\\d\\d:\\d\\d <Message> a message\n"
                              "\\d\\d:\\d\\d:\\d\\d <Info> progress\n"
                              "\\d\\d:\\d\\d:\\d\\d <Other> debugging\n"
                              "\\d\\d:\\d\\d:\\d\\d <Other> tracing\n"
                              "\\d\\d:\\d\\d:\\d\\d <Other> user level, \xC3\xBCn\xC3\xAF" "code\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST_F(LogWindowTest, TagsFollowTheLevel)
{
    const std::pair<wxLogLevel, const char*> tags[] = {
        {wxLOG_FatalError, " <FatalError> "}, {wxLOG_Error, " <Error> "}, {wxLOG_Warning, " <Warning> "},
        {wxLOG_Message, " <Message> "},       {wxLOG_Status, " <Other> "}, {wxLOG_Info, " <Info> "},
        {wxLOG_Debug, " <Other> "},           {wxLOG_Trace, " <Other> "}, {wxLOG_Progress, " <Other> "},
        {wxLOG_User, " <Other> "},
    };
    for (const auto& [level, tag] : tags)
        EXPECT_STREQ(LogLevelTag(level), tag) << level;
}

TEST_F(LogWindowTest, WritesNothingButTheHeaderWhenVerboseModeIsOff)
{
    GetConfig(cfg::Core)->WriteBool(cfg::General, cfg::VerboseMode, false);
    {
        ShownLogWindow log;
        wxLogError("not written");
    }
    EXPECT_TRUE(std::regex_match(LogFile(), std::regex("Zyn Utils Verbose Log - [-0-9]+ [:0-9]+\n"))) << LogFile();
}

TEST_F(LogWindowTest, ShowsCollectedRecordsOnlyWithAWarningOrAnError)
{
    ShownLogWindow log;
    wxLogMessage("first");
    wxLogVerbose("second");
    log.Flush();
    EXPECT_TRUE(log.shown.empty()) << "informational records alone show nothing";

    wxLogWarning("third");
    log.Flush();
    ASSERT_EQ(log.shown.size(), 1u);
    EXPECT_EQ(log.shown[0], (std::vector<std::string>{"first", "second", "third"}));

    log.Flush();
    EXPECT_EQ(log.shown.size(), 1u) << "shown once";
    wxLogError("fourth");
    log.Flush();
    ASSERT_EQ(log.shown.size(), 2u);
    EXPECT_EQ(log.shown[1], (std::vector<std::string>{"fourth"}));
}

// The box's main text is its last record: the error, not the progress that followed it,
// which waits for the next box.
TEST_F(LogWindowTest, TheBoxEndsWithTheErrorAndLaterRecordsWaitForTheNextOne)
{
    ShownLogWindow log;
    wxLogVerbose("Initializing...");
    wxLogError("no menu file");
    wxLogVerbose("Zyn Utils is ready.");
    log.Flush();
    ASSERT_EQ(log.shown.size(), 1u);
    EXPECT_EQ(log.shown[0], (std::vector<std::string>{"Initializing...", "no menu file"}));

    log.Flush();
    EXPECT_EQ(log.shown.size(), 1u) << "progress alone shows nothing";
    wxLogWarning("a warning");
    wxLogVerbose("after the warning");
    log.Flush();
    ASSERT_EQ(log.shown.size(), 2u);
    EXPECT_EQ(log.shown[1], (std::vector<std::string>{"Zyn Utils is ready.", "a warning"}));
}

// At the end of the session no box may wait for an answer: records, also those
// collected before, reach the file but no box.
TEST_F(LogWindowTest, AfterStopBoxesRecordsReachTheFileButNoBox)
{
    ShownLogWindow log;
    wxLogError("collected before");
    StandardError standardError;
    StopLogBoxes(&log);
    wxLogError("after");
    log.Flush();
    EXPECT_TRUE(log.shown.empty());
    EXPECT_NE(LogFile().find("<Error> collected before\n"), std::string::npos) << LogFile();
    EXPECT_NE(LogFile().find("<Error> after\n"), std::string::npos) << LogFile();
    // The user sees what was waiting for a box on standard error.
    const std::string text = standardError.Text();
    EXPECT_NE(text.find("<Error> collected before"), std::string::npos) << text;
    EXPECT_NE(text.find("<Error> after"), std::string::npos) << text;
}

// Without the verbose log the toolkit's box target holds the records: at the end of
// the session the errors and warnings it holds go to standard error, and so does
// every later record, with no box.
TEST_F(LogWindowTest, WithoutTheVerboseLogWaitingErrorsGoToStandardErrorAtTheEnd)
{
    auto* boxes = new ShownLogBoxes;
    wxLog* const previous = wxLog::SetActiveTarget(boxes);
    wxLogError("refused and kept aside");
    wxLogWarning("a warning");
    StandardError standardError;
    StopLogBoxes(nullptr);
    wxLogError("said at the end");
    wxLog::FlushActive();
    boxes->Flush();
    const std::string text = standardError.Text();
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_NE(text.find("<Error> refused and kept aside"), std::string::npos) << text;
    EXPECT_NE(text.find("<Warning> a warning"), std::string::npos) << text;
    EXPECT_NE(text.find("said at the end"), std::string::npos) << text;
    EXPECT_NE(wxLog::GetActiveTarget(), boxes);
    delete wxLog::SetActiveTarget(previous);
    delete boxes;
}

TEST_F(LogWindowTest, AFileThatCannotBeOpenedIsReportedAndRecordsStillReachTheDialog)
{
    AppDir = wxString::FromUTF8(app / "missing/folder");
    ShownLogWindow log;
    wxLogMessage("still collected");
    log.Flush();
    ASSERT_EQ(log.shown.size(), 1u);
    EXPECT_EQ(log.shown[0], (std::vector<std::string>{"Can not open Verbose.log!"}));
    wxLogError("next");
    log.Flush();
    ASSERT_EQ(log.shown.size(), 2u);
    EXPECT_EQ(log.shown[1], (std::vector<std::string>{"still collected", "next"}));
}

// The log file keeps the rule of every file the program writes: a link to a regular
// file is written through and stays; anything else is kept aside and a file takes its place.
TEST_F(LogWindowTest, ALinkToAFileIsWrittenThroughAndAnythingElseIsKeptAside)
{
    const std::string path = app / "Verbose.log";
    for (const zyntest::InPlaceCase& c : zyntest::InPlaceCases()) {
        SCOPED_TRACE(c.name);
        const zyntest::TempDir scratch;
        if (!c.make(path, scratch.Path()))
            continue; // a device node needs the right to make one
        {
            ShownLogWindow log;
            wxLogMessage("recorded");
        }
        EXPECT_TRUE(zyntest::WrittenAsAsked(c, path, scratch.Path(), "<Message> recorded\n"));
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(path + ".bak");
    }
}

// The toolkit's box target installed as at a start, and taken away again.
class BoxTarget {
public:
    BoxTarget() : previous(wxLog::SetActiveTarget(boxes)) {}
    ~BoxTarget()
    {
        wxLog::SetActiveTarget(previous);
        delete boxes;
    }
    ShownLogBoxes* boxes = new ShownLogBoxes;

private:
    wxLog* previous;
};

// A start's records before the verbose log is chosen (the instance is claimed
// first) wait with no box, and are the first lines of the file once it is open,
// with their own times.
TEST_F(LogWindowTest, RecordsBeforeTheLogIsChosenWaitWithoutABoxAndAreWrittenFirst)
{
    BoxTarget target;
    const time_t earlier = 1000000000;
    {
        EarlyLog early;
        EXPECT_EQ(wxLog::GetActiveTarget(), &early);
        EXPECT_TRUE(wxLog::GetVerbose()) << "progress is kept too";
        wxLog::OnLog(wxLOG_Error, "an early error", earlier);
        wxLogVerbose("early progress");
        wxLog::FlushActive();
        early.StepAside();
        EXPECT_EQ(wxLog::GetActiveTarget(), target.boxes);
        EXPECT_FALSE(wxLog::GetVerbose());
        ShownLogWindow log; // takes over from the box target, whose flush shows nothing
        early.HandOn();
        wxLogVerbose("later");
        EXPECT_EQ(wxLog::GetActiveTarget(), &log);
    }
    EXPECT_TRUE(target.boxes->shown.empty());
    const std::regex expected("Zyn Utils Verbose Log - [-0-9]+ [:0-9]+\n" +
                              wxDateTime(earlier).Format("%H:%M:%S").utf8_string() +
                              " <Error> an early error\n"
                              "\\d\\d:\\d\\d:\\d\\d <Info> early progress\n"
                              "\\d\\d:\\d\\d:\\d\\d <Info> later\n");
    EXPECT_TRUE(std::regex_match(LogFile(), expected)) << LogFile();
}

// Without the verbose log the errors that waited reach the toolkit's box target, to
// show at its next flush (once the start is complete); the progress is dropped.
TEST_F(LogWindowTest, WithoutTheVerboseLogEarlyErrorsWaitForTheBoxTarget)
{
    BoxTarget target;
    EarlyLog early;
    wxLogError("an early error");
    wxLogVerbose("early progress");
    wxLog::FlushActive();
    target.boxes->Flush();
    EXPECT_TRUE(target.boxes->shown.empty());
    early.HandOn();
    EXPECT_FALSE(wxLog::GetVerbose());
    EXPECT_TRUE(target.boxes->shown.empty()) << "nothing shows before the next flush";
    target.boxes->Flush();
    EXPECT_EQ(target.boxes->shown, (std::vector<std::vector<std::string>>{{"an early error"}}));
}

// A start that ends without running (another instance runs) says its errors on
// standard error, never in a box; the target before it is back.
TEST_F(LogWindowTest, AStartThatDoesNotRunSaysItsErrorsOnStandardError)
{
    BoxTarget target;
    StandardError standardError;
    {
        EarlyLog early;
        wxLogError("this start ends");
        wxLogVerbose("early progress");
    }
    EXPECT_EQ(wxLog::GetActiveTarget(), target.boxes);
    EXPECT_FALSE(wxLog::GetVerbose());
    target.boxes->Flush();
    EXPECT_TRUE(target.boxes->shown.empty());
    const std::string text = standardError.Text();
    EXPECT_NE(text.find("this start ends"), std::string::npos) << text;
    EXPECT_EQ(text.find("early progress"), std::string::npos) << text;
}

} // namespace
