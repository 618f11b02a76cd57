// The animator: moves a list of Animatable targets from their present frames
// to one end frame over AnimationDuration, with an easing, an optional
// stagger, reverse order, lock and anchor. Integer arithmetic only; time comes
// from the platform clock, so tests drive it by hand.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/timer.h>

#include "Animatable.h"

enum EffectBit : uint32_t {
    EFFECT_HALF = 0x01,
    EFFECT_LINEAR = 0x04,
    EFFECT_EASE_OUT = 0x08,
    EFFECT_EASE_IN = 0x10,
    EFFECT_CURVE = 0x1E,
    EFFECT_STAGGER = 0x40,
    EFFECT_REVERSE = 0x80,
    EFFECT_LOCK = 0x100,
};

// Milliseconds of one animation; set by LoadAnimateSpeed, read by every Start.
extern int32_t AnimationDuration;
// Appearance/AnimateSpeed of "Core": -1 gives 125 ms, 1 gives 500 ms, anything else 250 ms.
void LoadAnimateSpeed();

// The interval of the animation timer: about one display frame.
inline constexpr int AnimationTickMs = 15;

class WinFX : public wxTimer {
public:
    WinFX();
    explicit WinFX(Animatable* target);
    ~WinFX() override;

    // Starts or restarts; false without targets or when a locked run refuses.
    virtual bool Start();
    void Notify() override;
    // Applies now the step the first tick would apply (or the step of the
    // time taken, when that is later), for a window that is just shown: its
    // start state is what the screen showed before, so a step of the time
    // taken so far would show nothing new until that tick.
    void StepFirst();
    // Times a running animation from tick instead of its start, as if it had
    // started then (an animation of windows shown later than it was asked for).
    void TimeFrom(uint32_t tick);
    // Stops a running animation and calls every target's OnAnimationEnd.
    void Stop() override;
    // Brings every target of a running animation to its end frame at once, then stops.
    void Finish();
    // Finishes a running animation that left targets out: those stand at
    // their ends already, and the frames a new run reads must agree with theirs.
    void FinishLeavingOut();

    // Takes the end values and flags, unless a locked run refuses the present effect.
    void SetFrame(const AnimationFrame& frame);
    // False while a locked run goes on and the effect is not locked itself.
    bool Accepts(uint32_t newEffect) const;
    // Whether a run of effect over count targets takes each target to its end
    // frame in one step (a stagger with fewer milliseconds than targets).
    static bool Jumps(uint32_t effect, size_t count);

    // List operations (positions 1-based); all but ClearTargets refuse while running.
    bool AddTarget(Animatable* target);
    bool InsertTarget(Animatable* target, const unsigned& index);
    bool SwapTargets(const unsigned& i, const unsigned& j);
    bool SetTarget(Animatable* target);
    bool RemoveTarget(Animatable* target);
    void ClearTargets();

    std::vector<Animatable*> targets;
    // Set by the caller of the next Start (one entry a target, non-zero to
    // leave it out): targets that already stand at their end frame of a run
    // that jumps and stay hidden on the way, so the run neither reads nor
    // places them nor calls their hooks. A long column has thousands of them
    // at every open and close. The first target is never left out: the
    // others' end frames are set from its start. Taken by Start.
    std::vector<uint8_t> leftOut;
    std::vector<AnimationFrame> startFrames;
    std::vector<AnimationFrame> endFrames;
    Animatable* anchor = nullptr;
    AnimationFrame current;
    AnimationFrame target;
    AnimationFrame delta;
    uint32_t effect = 0;
    bool locked = false;
    int32_t duration;
    int32_t targetDuration;
    int32_t staggerStep = 0;
    int32_t durationSquared = 0;
    uint32_t startTick = 0;

private:
    static int32_t RunDuration(uint32_t effect);
    // Milliseconds between the starts of two targets of a staggered run.
    static int32_t StaggerStep(uint32_t effect, size_t count);
    // A hook that changes the list ends the leaving out.
    bool Skips(size_t i) const { return skipping.size() == targets.size() && skipping[i]; }
    std::vector<uint8_t> skipping; // leftOut of the present run
    void Step(int32_t elapsed);
    int32_t reached = 0; // the time of the last step applied
    void AnchorOffset(int32_t& ax, int32_t& ay) const;
    // Sets current to target i's end frame.
    void EndState(size_t i, int32_t ax, int32_t ay);
    // Gives target i its end frame (in current), unless that was the last
    // placement it had and left it at rest with the anchor where it stands:
    // applying it again would change nothing, and a long column has thousands
    // of such targets at every step.
    void ApplyEnd(size_t i, int32_t ax, int32_t ay);
    // A long column's items lie far apart in memory: a pass over the targets
    // (the k-th visited, from the back when reverse) asks for the one a few
    // places ahead early, so their loads overlap; resting ones only when the
    // pass reads them too.
    void PrefetchAhead(size_t k, bool reverse, bool resting) const;
    // The placement count each target had after its end frame, 0 when it did not rest then.
    std::vector<uint32_t> restingAt;
    int32_t restAx = 0, restAy = 0; // the anchor's place then
    // The placements by others than this animator's end frames when each
    // resting target was last found at rest; while that count stands, the
    // target is not read again (a long column's items lie far apart in memory).
    std::vector<uint64_t> checkedAt;
    uint64_t ownPlacements = 0;
};
