/*
 * Buffers every log record in memory from construction, with verbose logging forced on, until
 * HandOn replays them to the then-active target or StepAside drops them. StepAside restores the
 * earlier target and verbose setting. If neither ran, destruction replays the records to standard
 * error.
 */
#include "EarlyLog.h"

EarlyLog::EarlyLog()
    : previousVerbose(wxLog::GetVerbose())
{
    previous = wxLog::SetActiveTarget(this);
    wxLog::SetVerbose(true);
}

EarlyLog::~EarlyLog()
{
    if (!active)
        return;
    StepAside();
    wxLogStderr toStderr;
    wxLog* const restored = wxLog::SetActiveTarget(&toStderr);
    HandOn();
    wxLog::SetActiveTarget(restored);
}

void EarlyLog::StepAside()
{
    if (!active)
        return;
    active = false;
    wxLog::SetActiveTarget(previous);
    wxLog::SetVerbose(previousVerbose);
}

void EarlyLog::HandOn()
{
    StepAside();
    if (wxLog* const target = wxLog::GetActiveTarget()) {
        // Errors, warnings and messages (levels below Info) always pass; info and more detailed
        // records pass only when the restored verbose setting is on.
        for (const Record& r : records)
            if (r.level < wxLOG_Info || wxLog::GetVerbose())
                target->LogRecord(r.level, r.msg, r.info);
    }
    records.clear();
}

void EarlyLog::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info)
{
    records.push_back({level, msg, info});
}
