// The fake session of the tests without a display, built only into them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "zplat/Session.h"

namespace zplat {

// A session that answers from its fields, for tests without a display.
class FakeSession : public Session {
public:
    std::vector<std::string> missing;
    bool otherInstance = false;
    int showRequestsSent = 0;
    std::function<void()> handler;

    std::vector<std::string> MissingDisplayFeatures() override { return missing; }
    StartClaim ClaimInstance(uint32_t& waitedMs) override
    {
        waitedMs = 0;
        if (otherInstance)
            ++showRequestsSent;
        return otherInstance ? StartClaim::ShownOther : StartClaim::Claimed;
    }
    void SetShowRequestHandler(std::function<void()> h) override { handler = std::move(h); }
    void ReleaseInstance() override {}
    void AnnounceReady() override { ready = true; }
    void EndShowRequests() override { ready = false; }
    bool ready = false;
    void SetTerminateHandler(std::function<void()> h) override { terminate = std::move(h); }
    std::function<void()> terminate;
    void SetDisplayLostHandler(std::function<void()> h) override { displayLost = std::move(h); }
    std::function<void()> displayLost;
};

} // namespace zplat
