/*
 * Waits up to boundMs to take the start claim, and in each round tries the claim before asking a
 * running instance to show itself.
 */
#include "zplat/InstanceClaim.h"

namespace zplat {

StartClaim ClaimStart(const StartProbes& probes, uint32_t boundMs, uint32_t& waitedMs)
{
    const uint32_t start = probes.now();
    for (uint32_t now = start;; now = probes.now()) {
        // Unsigned subtraction keeps the wait right even when the clock wraps past its top.
        waitedMs = now - start;
        if (probes.takeClaim())
            return StartClaim::Claimed;
        if (probes.askToShow())
            return StartClaim::ShownOther;
        if (waitedMs >= boundMs)
            return StartClaim::TimedOut;
        probes.pause();
    }
}

} // namespace zplat
