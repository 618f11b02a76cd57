/*
 * Answers machine figures from the fake's tables and counts each read.
 */
#include "zplat/FakeSystemInfo.h"

#include <algorithm>

namespace zplat {

bool FakeSystemInfo::ReadCpuTimes(CpuTimes& times)
{
    ++cpuReads;
    if (cpuSamples.empty())
        return false;
    // The count is raised first, so with three samples reads 1 to 3 get samples 0 to 2, and later
    // reads repeat sample 2.
    times = cpuSamples[std::min(cpuReads, cpuSamples.size()) - 1];
    return true;
}

bool FakeSystemInfo::ReadMemory(MemoryStatus& out)
{
    ++memoryReads;
    if (memoryOk)
        out = memory;
    return memoryOk;
}

std::optional<int> FakeSystemInfo::BatteryPercent()
{
    ++batteryReads;
    return battery;
}

} // namespace zplat
