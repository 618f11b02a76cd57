// The fake machine figures of the tests, built only into them.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "zplat/SystemInfo.h"

namespace zplat {

// Answers from its tables and counts the questions.
class FakeSystemInfo : public SystemInfo {
public:
    // Answered in turn; the last one again once the table is used up. Empty: failure.
    std::vector<CpuTimes> cpuSamples;
    bool memoryOk = true;
    MemoryStatus memory;
    std::optional<int> battery;

    size_t cpuReads = 0;
    int memoryReads = 0;
    int batteryReads = 0;

    bool ReadCpuTimes(CpuTimes& times) override;
    bool ReadMemory(MemoryStatus& out) override;
    std::optional<int> BatteryPercent() override;
};

} // namespace zplat
