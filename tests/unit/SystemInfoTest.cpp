// The machine figures read from /proc and /sys, over fixture trees: processor
// times, memory, batteries (none being a normal answer), and the fake's tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "TestSupport.h"
#include "zplat/FakeSystemInfo.h"

namespace {

// Each test gets its own temporary root with proc and sys folders beneath it. ProcSystemInfo is
// built on that root, so it reads the files the test writes there rather than the machine's own.
class ProcSystemInfoTest : public testing::Test {
protected:
    // Creates the parent folders first, so a nested sysfs path can be written in one call.
    void Put(const std::string& relative, const std::string& text)
    {
        const std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(zyntest::WriteFile(path, text));
    }
    // A power supply under /sys/class/power_supply with its attributes.
    void Supply(const std::string& name, const std::map<std::string, std::string>& attributes)
    {
        // Each attribute becomes its own file holding the value and a newline, the way sysfs
        // attribute files read.
        for (const auto& [key, value] : attributes)
            Put("sys/class/power_supply/" + name + "/" + key, value + "\n");
    }

    // root is declared before info, so it is constructed first. Members are initialised in
    // declaration order, and info's initializer needs root.Path().
    zyntest::TempDir root;
    zplat::ProcSystemInfo info{root.Path()};
};

TEST_F(ProcSystemInfoTest, ProcessorTimesCountIdleInKernelAndNiceInUser)
{
    // user nice system idle iowait irq softirq steal guest guest_nice
    Put("proc/stat", "cpu  100 20 30 400 50 6 7 8 90 10\ncpu0 1 2 3 4 5 6 7 8 9 10\nintr 1 2 3\n");
    // Worked numbers: idle is 400 + iowait 50 = 450. Kernel is system 30 + irq 6 + softirq 7 +
    // steal 8 + that idle 450 = 501. User is 100 + nice 20 = 120, with neither guest field added.
    zplat::CpuTimes t;
    ASSERT_TRUE(info.ReadCpuTimes(t));
    EXPECT_EQ(t.idle, 450u);
    EXPECT_EQ(t.kernel, 30u + 6 + 7 + 8 + 450);
    EXPECT_EQ(t.user, 120u);

    // With four fields: idle is 4, kernel is system 3 + idle 4 = 7, and user is 1 + 2 = 3.
    Put("proc/stat", "cpu  1 2 3 4\n"); // the oldest kernels give four fields
    ASSERT_TRUE(info.ReadCpuTimes(t));
    EXPECT_EQ(t.idle, 4u);
    EXPECT_EQ(t.kernel, 7u);
    EXPECT_EQ(t.user, 3u);

    // Each of these must fail: an empty file, only a per-processor line, an aggregate line with
    // two fields, and an aggregate line that is not the first line.
    for (const char* broken : {"", "cpu0 1 2 3 4\n", "cpu  1 2\n", "intr 1\ncpu  1 2 3 4\n"}) {
        Put("proc/stat", broken);
        EXPECT_FALSE(info.ReadCpuTimes(t)) << broken;
    }
}

TEST_F(ProcSystemInfoTest, MemoryTakesTheKernelsEstimateOrFreeBuffersAndCache)
{
    zplat::MemoryStatus m;
    EXPECT_FALSE(info.ReadMemory(m)); // no file

    Put("proc/meminfo", "MemTotal:        4194304 kB\nMemFree:          100000 kB\nMemAvailable:    1048576 kB\n"
                        "Buffers:           2000 kB\nCached:           30000 kB\n");
    ASSERT_TRUE(info.ReadMemory(m));
    // Values in kB are multiplied by 1024. 4194304 kB is 4096 << 20 bytes, and MemAvailable is
    // taken as the available figure in preference to adding up the other fields.
    EXPECT_EQ(m.totalBytes, uint64_t(4096) << 20);
    EXPECT_EQ(m.availableBytes, uint64_t(1024) << 20);

    // Without MemAvailable, the available figure is MemFree 100 + Buffers 20 + Cached 300 = 420
    // kB.
    Put("proc/meminfo", "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 20 kB\nCached: 300 kB\n");
    ASSERT_TRUE(info.ReadMemory(m));
    EXPECT_EQ(m.availableBytes, 420u * 1024);

    Put("proc/meminfo", "MemFree: 100 kB\n");
    // Without MemTotal the read fails, even though MemFree is present.
    EXPECT_FALSE(info.ReadMemory(m));
}

TEST_F(ProcSystemInfoTest, NoBatteryIsAnAnswer)
{
    EXPECT_EQ(info.BatteryPercent(), std::nullopt); // no power_supply folder at all
    Supply("AC", {{"type", "Mains"}, {"online", "1"}});
    // None of these counts: Mains is not a battery, scope Device marks a peripheral's battery, and
    // present 0 marks an empty bay. So the answer stays nullopt.
    Supply("hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "40"}}); // a mouse
    Supply("BAT9", {{"type", "Battery"}, {"present", "0"}, {"capacity", "0"}});                // an empty bay
    EXPECT_EQ(info.BatteryPercent(), std::nullopt);
}

TEST_F(ProcSystemInfoTest, BatteriesAddUpTheirChargeAndStayWithinAHundred)
{
    struct Case {
        std::map<std::string, std::string> bat0, bat1;
        std::optional<int> percent;
    };
    // Worked numbers: energy 30000000/40000000 gives 75, which wins over capacity 1. Charge
    // 500/4000 is 12.5 and reports 12. energy_full 0 falls back to capacity 33. Two batteries give
    // (10 + 290)/(100 + 300) = 75, not the mean of 10 and about 97.
    const Case cases[] = {
        {{{"type", "Battery"}, {"capacity", "24"}}, {}, 24},
        {{{"type", "Battery"}, {"capacity", "104"}}, {}, 100}, // worn batteries may report more
        {{{"type", "Battery"}, {"energy_now", "30000000"}, {"energy_full", "40000000"}, {"capacity", "1"}}, {}, 75},
        {{{"type", "Battery"}, {"charge_now", "500"}, {"charge_full", "4000"}}, {}, 12},
        {{{"type", "Battery"}, {"energy_now", "50"}, {"energy_full", "0"}, {"capacity", "33"}}, {}, 33},
        // Two batteries: the charge of both over the capacity of both.
        {{{"type", "Battery"}, {"energy_now", "10"}, {"energy_full", "100"}},
         {{"type", "Battery"}, {"energy_now", "290"}, {"energy_full", "300"}}, 75},
        {{{"type", "Battery"}, {"capacity", "garbage"}}, {}, std::nullopt},
        {{{"type", "Battery"}, {"capacity", "-5"}}, {}, std::nullopt},
        {{{"type", "Battery"}, {"capacity", "123456789012345678901234567890"}}, {}, std::nullopt}, // too large
    };
    for (const Case& c : cases) {
        // Clears the whole sys tree between cases, so a BAT1 written by an earlier case cannot add
        // to a later one.
        std::filesystem::remove_all(root / "sys");
        Supply("BAT0", c.bat0);
        if (!c.bat1.empty())
            Supply("BAT1", c.bat1);
        // The first attribute's value and the attribute count identify the failing case in the
        // message.
        EXPECT_EQ(info.BatteryPercent(), c.percent) << c.bat0.begin()->second << " " << c.bat0.size();
    }
}

TEST(FakeSystemInfo, AnswersItsTablesInTurnAndRepeatsTheLast)
{
    zplat::CpuTimes t;
    // A fake with no CPU samples fails the read.
    EXPECT_FALSE(zplat::FakeSystemInfo().ReadCpuTimes(t)); // an empty table is a failure
    zplat::FakeSystemInfo fake;
    fake.cpuSamples = {{1, 2, 3}, {4, 5, 6}};
    // Samples come back in order and the last one repeats: 1, 4, 4. cpuReads counts every call,
    // the repeat included, giving 3.
    for (uint64_t expected : {1u, 4u, 4u}) {
        ASSERT_TRUE(fake.ReadCpuTimes(t));
        EXPECT_EQ(t.idle, expected);
    }
    EXPECT_EQ(fake.cpuReads, 3u);
    fake.memoryOk = false;
    zplat::MemoryStatus m;
    EXPECT_FALSE(fake.ReadMemory(m));
    fake.battery = 42;
    EXPECT_EQ(fake.BatteryPercent(), 42);
}

} // namespace
