// The desktop session the program runs in: what the display offers, and the
// one-instance rule.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zplat/InstanceClaim.h"

namespace zplat {

class Session {
public:
    virtual ~Session() = default;

    // What the program needs of the display and does not find: "an X11 display",
    // "the XTEST extension", "the X Input 2 extension", "the SHAPE extension".
    virtual std::vector<std::string> MissingDisplayFeatures() = 0;

    // Claims the instance of the user on this X server, by the rule of ClaimStart
    // (waiting at most about ten seconds): made before the program makes any window
    // of its own. waitedMs: how long it waited for another instance.
    virtual StartClaim ClaimInstance(uint32_t& waitedMs) = 0;
    // Called on the GUI thread when a later start asks this instance to show itself.
    virtual void SetShowRequestHandler(std::function<void()> handler) = 0;
    // Tells the display that the start is complete: from now on this instance
    // accepts show requests (and scripts and tests that wait for the start see it).
    virtual void AnnounceReady() = 0;
    // The end has begun: show requests are no longer taken, and a later start
    // waits for the claim instead of asking this instance.
    virtual void EndShowRequests() = 0;
    // Lets go of the claim, once everything the program saves is written: a start
    // that waits for it runs from then on.
    virtual void ReleaseInstance() = 0;

    // Called on the GUI thread when the session asks the program to end
    // (SIGTERM, SIGINT, SIGHUP), so that it can save and exit cleanly.
    virtual void SetTerminateHandler(std::function<void()> handler) = 0;
    // Called when the connection to the display is lost, from inside the display
    // library: what it does must not need the display. The process then ends with
    // status 1.
    virtual void SetDisplayLostHandler(std::function<void()> handler) = 0;
};

// Answers every open toolkit dialog as its window's close button would, so the
// modal loops they run end: the end of the session must not wait on a box nobody
// is left to answer.
void CloseToolkitDialogs();

// The session in use: the X11 one unless a test installed another.
Session& GetSession();
// Installs session (owned); nullptr restores the X11 session.
void SetSession(std::unique_ptr<Session> session);

} // namespace zplat
