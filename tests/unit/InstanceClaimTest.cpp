// The rule of a start over scripted probes, without a display: what a start does
// while another instance starts, runs or ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "zplat/InstanceClaim.h"

namespace {

using zplat::ClaimStart;
using zplat::StartClaim;

// What each try finds, by try number.
struct Script {
    std::vector<bool> claims; // whether the claim is taken at each try; the last one repeats
    int ownerFrom = -1;       // the try from which an instance accepts show requests; -1 never
};

struct Outcome {
    StartClaim claim;
    int tries = 0;
    int shows = 0;
    uint32_t elapsed = 0;
    uint32_t waited = 0;
};

Outcome Play(const Script& script, uint32_t bound = 10000, uint32_t pauseMs = 20)
{
    Outcome run{};
    uint32_t now = 5000;
    zplat::StartProbes probes;
    probes.takeClaim = [&] {
        ++run.tries;
        return static_cast<bool>(script.claims[std::min<size_t>(run.tries, script.claims.size()) - 1]);
    };
    probes.askToShow = [&] {
        const bool owner = script.ownerFrom >= 0 && run.tries >= script.ownerFrom;
        run.shows += owner;
        return owner;
    };
    probes.now = [&] { return now; };
    probes.pause = [&] { now += pauseMs; };
    run.claim = ClaimStart(probes, bound, run.waited);
    run.elapsed = now - 5000;
    return run;
}

TEST(StartRule, RunsAsksOrWaitsAsTheClaimAndTheOwnerSay)
{
    struct Case {
        const char* name;
        Script script;
        StartClaim claim;
        int tries;
        int shows;
        uint32_t waited;
    } const cases[] = {
        {"claim free", {{true}, 1}, StartClaim::Claimed, 1, 0, 0},
        {"running instance", {{false}, 1}, StartClaim::ShownOther, 1, 1, 0},
        {"the other is starting, then ready", {{false}, 4}, StartClaim::ShownOther, 4, 1, 60},
        {"the other is ending, then gone", {{false, false, false, true}}, StartClaim::Claimed, 4, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Play(c.script);
        EXPECT_EQ(run.claim, c.claim);
        EXPECT_EQ(run.tries, c.tries);
        EXPECT_EQ(run.shows, c.shows);
        EXPECT_EQ(run.waited, c.waited);
    }
}

TEST(StartRule, GivesUpAtTheBound)
{
    const Outcome run = Play({{false}}, 10000, 20);
    EXPECT_EQ(run.claim, StartClaim::TimedOut);
    EXPECT_EQ(run.elapsed, 10000u);
    EXPECT_EQ(run.waited, 10000u);
    EXPECT_EQ(run.tries, 501) << "one try at the start and one after each pause";
    EXPECT_EQ(run.shows, 0);
    // The last try comes at the bound itself: a claim freed then is still taken.
    Script late{std::vector<bool>(500, false), -1};
    late.claims.push_back(true);
    EXPECT_EQ(Play(late).claim, StartClaim::Claimed);
}

} // namespace
