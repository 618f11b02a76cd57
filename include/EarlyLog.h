// The log records of a start before it knows where they go: the verbose log is
// chosen by a setting read only once the start has claimed the instance. They
// wait here, and no box opens for them meanwhile; then they go where the running
// program's records go, or, when the start ends without running, its warnings
// and errors go to standard error (a start that does not run has no log file of
// its own: the running instance's is not its to write).
#pragma once

#include <vector>

#include <wx/log.h>

class EarlyLog : public wxLog {
public:
    // Becomes the active target, with the verbose switch on so that progress records
    // are kept too (they are handed on only to a target that takes them).
    EarlyLog();
    // Unless handed on, the warnings and errors go to standard error.
    ~EarlyLog() override;
    EarlyLog(const EarlyLog&) = delete;
    EarlyLog& operator=(const EarlyLog&) = delete;

    // The target active before this one, and the verbose switch, are back: a log
    // target made next takes over from them, not from this one.
    void StepAside();
    // Steps aside, then hands the records held, in order and with their own times,
    // to the active target; progress records only when the verbose switch is on.
    void HandOn();

    void Flush() override {} // nothing is shown from here

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    struct Record {
        wxLogLevel level;
        wxString msg;
        wxLogRecordInfo info;
    };
    std::vector<Record> records;
    wxLog* previous = nullptr;
    bool previousVerbose = false;
    bool active = true;
};
