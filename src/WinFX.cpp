/*
 * Animates a list of Animatable targets toward one shared frame on a repeating wxTimer. Start
 * records each target's start frame relative to an optional anchor and an end frame keeping its
 * offset from the first target; every tick Step eases the targets that have started, and once the
 * run's duration has passed Finish places all at their end and Stop runs their end hooks. With a
 * stagger each target starts one step after the one before. Adding, inserting, swapping, setting
 * and removing targets are refused while a run is going.
 */
#include "WinFX.h"

#include <algorithm>

#include "ConfigImpl.h"
#include "ConfigKeys.h"
#include "zplat/Clock.h"

int32_t AnimationDuration = 250;

void LoadAnimateSpeed()
{
    const long speed = GetConfig(cfg::Core)->ReadLong(cfg::Appearance, cfg::AnimateSpeed, 0);
    // -1 gives 125 ms, 1 gives 500 ms, and 0 or any other value 250 ms.
    AnimationDuration = speed == -1 ? 125 : speed == 1 ? 500 : 250;
}

namespace {

// Eased values are formed in 64 bits and truncated as the 32-bit formula would,
// so large moves cannot overflow the product.
int32_t Ease(uint32_t curve, int32_t s, int32_t d, int32_t t, int32_t total, int32_t squared)
{
    // With s = 0, d = 100, total = 250, t = 50: linear gives 20, ease-in 100 * 2500 / 62500 = 4,
    // ease-out 100 - 100 * 40000 / 62500 = 36; at t = total every curve gives s + d.
    const int64_t delta = d;
    switch (curve) {
    case EFFECT_LINEAR:
        return static_cast<int32_t>(s + delta * t / total);
    case EFFECT_EASE_OUT:
        return static_cast<int32_t>(s + delta - delta * (total - t) * (total - t) / squared);
    default: // EFFECT_EASE_IN
        return static_cast<int32_t>(s + delta * t * t / squared);
    }
}

} // namespace

WinFX::WinFX() : duration(AnimationDuration), targetDuration(AnimationDuration) {}

WinFX::WinFX(Animatable* first) : WinFX()
{
    AddTarget(first);
}

WinFX::~WinFX() = default;

int32_t WinFX::RunDuration(uint32_t effect) { return (effect & EFFECT_HALF) ? AnimationDuration / 2 : AnimationDuration; }

int32_t WinFX::StaggerStep(uint32_t effect, size_t count)
{
    // Target k starts after k steps and runs three, so the last one ends after count + 2 steps,
    // the whole run: 250 ms with 3 targets gives steps of 50 ms and 150 ms per target.
    return RunDuration(effect) / static_cast<int32_t>(count + 2);
}

// The step drops to 0 once count + 2 exceeds the run length, as with 300 targets in 250 ms; Step
// then puts every such target at its end.
bool WinFX::Jumps(uint32_t effect, size_t count) { return (effect & EFFECT_STAGGER) && StaggerStep(effect, count) == 0; }

bool WinFX::Start()
{
    if (targets.empty() || !Accepts(effect))
        return false;
    // A run that was leaving targets out is ended first, which runs its end hooks.
    FinishLeavingOut();
    if (targets.empty()) // an end hook dropped them
        return false;
    locked = (effect & EFFECT_LOCK) != 0;
    duration = RunDuration(effect);
    if (effect & EFFECT_STAGGER) {
        staggerStep = StaggerStep(effect, targets.size());
        targetDuration = 3 * staggerStep;
    } else {
        staggerStep = 0;
        targetDuration = duration;
    }
    durationSquared = targetDuration * targetDuration;

    int32_t ax = 0, ay = 0;
    if (anchor) {
        const AnimationFrame* a = anchor->GetFrame();
        ax = *a->px;
        ay = *a->py;
    }
    restingAt.assign(targets.size(), 0);
    checkedAt.assign(targets.size(), 0);
    skipping.swap(leftOut);
    leftOut.clear();
    if (skipping.size() == targets.size())
        skipping[0] = 0;
    else
        skipping.clear();
    for (size_t i = 0; i < targets.size(); ++i) {
        if (Skips(i))
            continue;
        PrefetchAhead(i, false, true);
        targets[i]->OnAnimationStart();
        // Positions are kept relative to the anchor and Step and EndState add its current position
        // back, so the targets follow an anchor that moves during the run.
        AnimationFrame& start = startFrames[i];
        start = *targets[i]->GetFrame();
        start.x -= ax;
        start.y -= ay;
        start.flags |= FRAME_POSITION;
        AnimationFrame& end = endFrames[i];
        end = target;
        // With the first target at x 10, this one at 40 and target.x 100, this one ends at 130.
        end.x = target.x + start.x - startFrames[0].x;
        end.y = target.y + start.y - startFrames[0].y;
        end.flags |= FRAME_POSITION;
    }
    // This one delta, taken from the first target, moves every target in Step.
    const AnimationFrame& first = startFrames[0];
    delta.x = target.x - first.x;
    delta.y = target.y - first.y;
    delta.width = target.width - first.width;
    delta.height = target.height - first.height;
    delta.alpha = target.alpha - first.alpha;
    delta.flags = target.flags | first.flags;
    startTick = zplat::TickCount();
    reached = 0;
    // An explicit interval: a fresh timer started with -1 runs with interval 0 (a busy loop on GTK).
    return wxTimer::Start(AnimationTickMs, wxTIMER_CONTINUOUS);
}

void WinFX::AnchorOffset(int32_t& ax, int32_t& ay) const
{
    ax = ay = 0;
    if (anchor) {
        const AnimationFrame* a = anchor->GetFrame();
        ax = *a->px;
        ay = *a->py;
    }
}

// Only x and y differ per target; an axis whose flag is unset keeps whatever current already held.
void WinFX::EndState(size_t i, int32_t ax, int32_t ay)
{
    current.width = target.width;
    current.height = target.height;
    current.alpha = target.alpha;
    current.flags = target.flags;
    if (current.flags & FRAME_X)
        current.x = endFrames[i].x + ax;
    if (current.flags & FRAME_Y)
        current.y = endFrames[i].y + ay;
}

void WinFX::PrefetchAhead(size_t k, bool reverse, bool resting) const
{
    constexpr size_t Ahead = 8;
    if (k + Ahead >= targets.size())
        return;
    // In reverse the k-th visited target sits at count - 1 - k, so the one eight visits ahead is
    // at count - 1 - (k + 8).
    const size_t j = reverse ? targets.size() - 1 - (k + Ahead) : k + Ahead;
    if (Skips(j))
        return;
    if (!resting && j < restingAt.size() && restingAt[j] != 0) // a resting target is mostly not read
        return;
    // Its hooks' table and its frame, which span two cache lines.
    const char* at = reinterpret_cast<const char*>(targets[j]);
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
}

void WinFX::ApplyEnd(size_t i, int32_t ax, int32_t ay)
{
    if (Skips(i))
        return;
    if (restingAt.size() != targets.size()) {
        restingAt.assign(targets.size(), 0);
        checkedAt.assign(targets.size(), 0);
    }
    // A moved anchor moves every end position, so no cached rest holds any more.
    if (ax != restAx || ay != restAy) {
        std::fill(restingAt.begin(), restingAt.end(), 0);
        restAx = ax;
        restAy = ay;
    }
    const uint64_t others = Animatable::allPlacements - ownPlacements;
    // A target left at rest is not placed again while nothing else has placed anything since, or
    // while its own placement count shows it was not moved.
    if (restingAt[i] != 0) {
        if (checkedAt[i] == others)
            return;
        const Animatable* t = targets[i];
        if (t->atRest && t->placements == restingAt[i]) {
            checkedAt[i] = others;
            return;
        }
    }
    Animatable* t = targets[i];
    EndState(i, ax, ay);
    // Only the target's own placements: anything it moves in turn counts as moved by others.
    const uint32_t before = t->placements;
    t->ApplyFrame(current);
    ownPlacements += t->placements - before;
    restingAt[i] = t->atRest ? t->placements : 0;
    checkedAt[i] = Animatable::allPlacements - ownPlacements;
}

void WinFX::FinishLeavingOut()
{
    if (!skipping.empty())
        Finish();
}

void WinFX::Finish()
{
    if (!IsRunning())
        return;
    int32_t ax, ay;
    AnchorOffset(ax, ay);
    for (size_t i = 0; i < targets.size(); ++i) {
        PrefetchAhead(i, false, false);
        ApplyEnd(i, ax, ay);
    }
    Stop();
}

// Time comes from the clock rather than a tick count, so a late timer skips frames instead of
// slowing the run.
void WinFX::Notify() { Step(static_cast<int32_t>(zplat::TickCount() - startTick)); }

void WinFX::StepFirst()
{
    // Shows a frame at once rather than waiting for the timer, taking at least one tick as
    // elapsed.
    if (IsRunning())
        Step(std::max(static_cast<int32_t>(zplat::TickCount() - startTick), static_cast<int32_t>(AnimationTickMs)));
}

void WinFX::TimeFrom(uint32_t tick)
{
    if (IsRunning())
        startTick = tick;
}

void WinFX::Step(int32_t elapsed)
{
    // A tick never goes back behind the first step taken ahead of it.
    elapsed = std::max(elapsed, reached);
    reached = elapsed;
    if (elapsed >= duration) {
        Finish();
        return;
    }
    int32_t ax, ay;
    AnchorOffset(ax, ay);

    const uint32_t curve = effect & EFFECT_CURVE;
    const bool eased = curve == EFFECT_LINEAR || curve == EFFECT_EASE_OUT || curve == EFFECT_EASE_IN;
    const size_t count = targets.size();
    int32_t t = elapsed;
    // t is this target's own time, smaller by staggerStep for each one before it: with step 50 and
    // elapsed 120 the times are 120, 70, 20, then -30, where the loop ends because no later target
    // has started.
    for (size_t k = 0; k < count; ++k, t -= staggerStep) {
        const size_t i = (effect & EFFECT_REVERSE) ? count - 1 - k : k;
        if (t < 0)
            return;
        if (Skips(i))
            continue;
        PrefetchAhead(k, (effect & EFFECT_REVERSE) != 0, false);
        // A target duration of 0 (more stagger steps than milliseconds) ends at once.
        if (t > targetDuration || !eased || targetDuration == 0) {
            // Targets past their own time, and curves other than the three eased ones, go straight
            // to their end frame.
            ApplyEnd(i, ax, ay);
            continue;
        }
        const AnimationFrame& s = startFrames[i];
        const int32_t T = targetDuration, D = durationSquared;
        const uint32_t flags = target.flags;
        if (flags & FRAME_X)
            current.x = Ease(curve, s.x + ax, delta.x, t, T, D);
        if (flags & FRAME_Y)
            current.y = Ease(curve, s.y + ay, delta.y, t, T, D);
        if (flags & FRAME_WIDTH)
            current.width = Ease(curve, s.width, delta.width, t, T, D);
        if (flags & FRAME_HEIGHT)
            current.height = Ease(curve, s.height, delta.height, t, T, D);
        if (flags & FRAME_ALPHA)
            current.alpha = Ease(curve, s.alpha, delta.alpha, t, T, D);
        current.flags = flags;
        targets[i]->ApplyFrame(current);
    }
}

void WinFX::Stop()
{
    if (!IsRunning())
        return;
    // The timer is stopped before the hooks, so IsRunning is false inside them and a hook may
    // change the list or start a run.
    wxTimer::Stop();
    // A target's end hook may change the list (a menu dropping its items).
    for (size_t i = 0; i < targets.size(); ++i) {
        if (Skips(i))
            continue;
        PrefetchAhead(i, false, true);
        targets[i]->OnAnimationEnd();
    }
    skipping.clear();
}

void WinFX::SetFrame(const AnimationFrame& frame)
{
    if (Accepts(effect))
        target = frame;
}

// Refused only when running, locked and the new effect lacks EFFECT_LOCK, all three at once.
bool WinFX::Accepts(uint32_t newEffect) const { return !(IsRunning() && locked && !(newEffect & EFFECT_LOCK)); }

bool WinFX::AddTarget(Animatable* object)
{
    if (!object || IsRunning())
        return false;
    targets.push_back(object);
    startFrames.push_back(*object->GetFrame());
    endFrames.push_back(*object->GetFrame());
    return true;
}

bool WinFX::InsertTarget(Animatable* object, const unsigned& index)
{
    // The index is 1-based: 1 puts the object first and targets.size() just before the current
    // last one.
    if (!object || IsRunning() || index == 0 || index > targets.size())
        return false;
    const AnimationFrame frame = *object->GetFrame();
    targets.insert(targets.begin() + (index - 1), object);
    startFrames.insert(startFrames.begin() + (index - 1), frame);
    endFrames.insert(endFrames.begin() + (index - 1), frame);
    return true;
}

bool WinFX::SwapTargets(const unsigned& i, const unsigned& j)
{
    const size_t n = targets.size();
    // Both indices are 1-based; swapping an index with itself succeeds and changes nothing.
    if (IsRunning() || i == 0 || j == 0 || i > n || j > n)
        return false;
    std::swap(targets[i - 1], targets[j - 1]);
    std::swap(startFrames[i - 1], startFrames[j - 1]);
    std::swap(endFrames[i - 1], endFrames[j - 1]);
    return true;
}

bool WinFX::SetTarget(Animatable* object)
{
    if (!object || IsRunning())
        return false;
    ClearTargets();
    return AddTarget(object);
}

bool WinFX::RemoveTarget(Animatable* object)
{
    if (IsRunning())
        return false;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i] == object) {
            targets.erase(targets.begin() + i);
            startFrames.erase(startFrames.begin() + i);
            endFrames.erase(endFrames.begin() + i);
            return true;
        }
    }
    return false;
}

void WinFX::ClearTargets()
{
    targets.clear();
    leftOut.clear();
    skipping.clear();
    startFrames.clear();
    endFrames.clear();
}
