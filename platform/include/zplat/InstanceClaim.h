// The one-instance rule of a user's program on one X server. The server itself
// keeps the claim, a selection named for the user: whatever a start's DISPLAY
// says of the server and whatever its environment, every start asks the same
// server about the same name, and the server frees the claim when its holder
// ends, however it ends (Session does that part).
#pragma once

#include <cstdint>
#include <functional>

namespace zplat {

// What a start does about another instance on its X server.
enum class StartClaim {
    Claimed,    // this start is the instance
    ShownOther, // the running instance was asked to show its launcher: this start ends
    TimedOut,   // another instance neither became ready nor ended in time: this start ends
};

// The rule of a start, over probes so that it runs without a display: the claim
// free, this start takes it and runs; held, and the holder accepts show
// requests, it is asked to show and this start ends; held and nobody accepts
// them (the holder is starting or ending), both are asked again until boundMs
// have passed.
struct StartProbes {
    // Checks the claim and takes it when it is free, in one step no other start can
    // come between; true when this start holds it now.
    std::function<bool()> takeClaim;
    // True when an instance accepts show requests and was sent one.
    std::function<bool()> askToShow;
    std::function<uint32_t()> now; // milliseconds
    std::function<void()> pause;   // a short wait before the next try
};
// waitedMs: how long the start waited for another instance (0 when it did not).
StartClaim ClaimStart(const StartProbes& probes, uint32_t boundMs, uint32_t& waitedMs);

} // namespace zplat
