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
    bool ClaimInstance() override
    {
        if (otherInstance)
            ++showRequestsSent;
        return !otherInstance;
    }
    void SetShowRequestHandler(std::function<void()> h) override { handler = std::move(h); }
    void ReleaseInstance() override {}
    void AnnounceReady() override { ready = true; }
    bool ready = false;
    void SetTerminateHandler(std::function<void()> h) override { terminate = std::move(h); }
    std::function<void()> terminate;
};

} // namespace zplat
