#include "platform/sdl/ServerTimeMapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/audio/JitteredDeviceDouble.h"
#include "engine/core/Log.h"
#include "platform/sdl/InputStamper.h"

namespace platform::sdl {
namespace {

struct Figures {
    double worstMs = 0, meanMs = 0, lastMinuteWorstMs = 0;
    bool neverAfterReceipt = true;
};

// Events every `gap` seconds for `seconds`; the server's clock runs `ppm` off the host's and
// starts at `serverStartMs`; each event is delivered 0.05 to 1.05 ms late (the host reads input
// every millisecond), 1% of them 20 ms later (read after a frame's work).
Figures Deliver(double seconds, double gap, double ppm, uint32_t serverStartMs, uint64_t seed) {
    ServerTimeMapper mapper;
    engine::test::SeededJitter random(seed);
    Figures f;
    int64_t count = 0;
    for (double t = 100.0; t < 100.0 + seconds; t += gap) {
        const double server = (t - 100.0) * (1 + ppm * 1e-6);
        const auto serverMs =
            static_cast<uint32_t>(serverStartMs + static_cast<int64_t>(std::floor(server * 1000)));
        double delay = 0.00005 + (random.Next(0.5) + 0.5) * 0.001;
        if (random.Next(0.5) > 0.49) delay += 0.02;
        const double received = t + delay;
        const double mapped = mapper.Map(serverMs, received);
        // The offset needs some fast deliveries, the drift some seconds of them: judge from 30 s
        // on.
        if (t < 130.0) continue;
        const double errorMs = (mapped - t) * 1000;
        f.worstMs = std::max(f.worstMs, std::fabs(errorMs));
        if (t > 100.0 + seconds - 60)
            f.lastMinuteWorstMs = std::max(f.lastMinuteWorstMs, std::fabs(errorMs));
        f.meanMs += errorMs;
        ++count;
        f.neverAfterReceipt = f.neverAfterReceipt && mapped <= received;
    }
    f.meanMs /= static_cast<double>(count);
    return f;
}

TEST(ServerTimeMapperTest, MapsServerMillisecondsOntoTheMomentOfTheEvent) {
    struct Case {
        const char* name;
        double seconds, gap, ppm;
        uint32_t serverStartMs;
    };
    const Case cases[] = {
        {"same clock", 120, 0.0131234, 0, 5000},
        {"server 10 ppm fast, an hour", 3600, 0.0503331, 10, 123456},
        {"server 10 ppm slow, an hour", 3600, 0.0503331, -10, 1},
        {"server clock wraps", 120, 0.0131234, 0, 0xFFFFFFFFu - 30000},
        {"presses and releases, 8 a second", 600, 0.1253717, 50, 77},
    };
    uint64_t seed = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Figures f = Deliver(c.seconds, c.gap, c.ppm, c.serverStartMs, seed++);
        std::printf("server time %-30s mean %+.3f ms, worst %.3f ms\n", c.name, f.meanMs,
                    f.worstMs);
        EXPECT_TRUE(f.neverAfterReceipt);
        EXPECT_LE(std::fabs(f.meanMs), 0.25);
        // Half the server's millisecond, and what the envelope has not yet found; a stamp taken
        // at receipt would be off by the 20 ms late deliveries.
        EXPECT_LE(f.worstMs, 1.2);
    }
}

TEST(ServerTimeMapperTest, AServerClockThatRestartsIsFollowedAtOnce) {
    ServerTimeMapper mapper;
    for (int i = 0; i < 100; ++i)
        mapper.Map(static_cast<uint32_t>(86400000 + i * 10), 50.0 + i * 0.01 + 0.0002);
    // The server restarts: its clock now reads far less (deliveries look a day late).
    const double received = 52.0002;
    EXPECT_NEAR(mapper.Map(7, received), received, 0.001);
    EXPECT_NEAR(mapper.Map(17, received + 0.01), received + 0.01, 0.001);
}

TEST(ServerTimeMapperTest, ProbesOfTheServerClockSharpenEventsThatAreAllReadLate) {
    // A host busy with its frames reads every event 2 to 6 ms after it came; the answers to its
    // probes (every 0.25 s) it waits for, reading them 0.05 ms after they came.
    for (bool probes : {false, true}) {
        SCOPED_TRACE(probes ? "with probes" : "without");
        ServerTimeMapper mapper;
        engine::test::SeededJitter random(11);
        double worstMs = 0, meanMs = 0, nextProbe = 100.0;
        int count = 0;
        for (double t = 100.0; t < 160.0; t += 0.0131234) {
            auto serverMs = [](double at) {
                return static_cast<uint32_t>(std::floor((at - 100.0) * 1000) + 5000);
            };
            for (; probes && nextProbe < t; nextProbe += 0.25)
                mapper.Observe(serverMs(nextProbe), nextProbe + 0.00005);
            const double received = t + 0.002 + (random.Next(0.5) + 0.5) * 0.004;
            const double errorMs = (mapper.Map(serverMs(t), received) - t) * 1000;
            if (t < 110.0) continue;
            worstMs = std::max(worstMs, std::fabs(errorMs));
            meanMs += errorMs;
            ++count;
        }
        meanMs /= count;
        if (probes) {
            EXPECT_LE(std::fabs(meanMs), 0.1);
            EXPECT_LE(worstMs, 0.6);
        } else {
            EXPECT_GT(meanMs, 1.0);  // the offset carries the late reads
        }
    }
}

TEST(InputStamperTest, UsesTheServerTimeOfTheMessageBeforeAnEventOrSaysOnceThatThereIsNone) {
    engine::Log::StartCapture();
    InputStamper stamper("wayland");
    EXPECT_DOUBLE_EQ(stamper.Stamp(10.0), 10.0);
    EXPECT_DOUBLE_EQ(stamper.Stamp(11.0), 11.0);
    int lines = 0;
    for (const auto& line : engine::Log::Captured())
        lines += line.find("(wayland) gives no event times") != std::string::npos;
    EXPECT_EQ(lines, 1);
    engine::Log::StopCapture();

    InputStamper x11("x11");
    x11.OnServerTime(1000);
    EXPECT_NEAR(x11.Stamp(20.0005), 20.0005, 1e-9);  // the first delivery sets the offset
    x11.OnServerTime(1100);
    EXPECT_NEAR(x11.Stamp(20.1080), 20.1010,
                1e-6);  // read 8 ms late: the middle of its millisecond
    x11.OnServerTime(1200);
    x11.OnOtherMessage();  // that message was about something else
    EXPECT_DOUBLE_EQ(x11.Stamp(20.2070), 20.2070);
    // A probe's answer times nothing itself, but moves the offset: it came 0.1 ms sooner.
    x11.OnServerTime(1300);
    x11.OnClockProbe(1400, 20.4004);
    EXPECT_DOUBLE_EQ(x11.Stamp(20.5000), 20.5000);
    x11.OnServerTime(1500);
    EXPECT_NEAR(x11.Stamp(20.5090), 20.5009, 1e-6);
}

}  // namespace
}  // namespace platform::sdl
