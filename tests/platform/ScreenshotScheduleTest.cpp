// The screenshot schedule both hosts share: time order, due at the first frame reaching the
// time; a shot the run never reached fails the run with a log line.
#include "platform/ScreenshotSchedule.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/ScreenCapture.h"

namespace fs = std::filesystem;
using platform::ScreenshotSchedule;

namespace {

// Runs a schedule against made-up frame times and looks at which files exist on disk afterwards.
// The fixture replaces the screen capture source with a tiny generated picture, so no renderer is
// needed, and gives each process its own temporary folder. A test calls TakeDue once per frame and
// then Finish, which decides whether the run failed.
class ScreenshotScheduleTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lumivale-shots-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // A 2x1 frame whose red channel says which frame it was.
        platform::ScreenCapture::SetSource([this](platform::RgbImage& out) {
            out.width = 2;
            out.height = 1;
            // Two pixels of three bytes each make the six bytes.
            out.pixels.assign(6, static_cast<uint8_t>(frame));
            return true;
        });
    }
    void TearDown() override {
        // The source lambda holds a pointer to this fixture, so it must be gone before the fixture
        // is destroyed.
        platform::ScreenCapture::SetSource(nullptr);
        fs::remove_all(dir);
    }
    std::string File(const char* name) const { return (dir / name).string(); }
    fs::path dir;
    int frame = 0;
};

TEST_F(ScreenshotScheduleTest, TakesEachShotAtTheFirstFrameReachingItsTimeInTimeOrder) {
    // Given out of time order and with 0.5 twice, so both sorting and shots sharing one time are
    // covered.
    ScreenshotSchedule s({{0.5, File("b.png")}, {0.1, File("a.png")}, {0.5, File("c.png")}});
    EXPECT_EQ(*s.LastTime(), 0.5);
    const double frames[] = {0.0, 1.0 / 60, 0.1 - 1e-12, 0.3, 0.5};  // a hair early still counts
    // One row per frame, listing the files that must exist by then. The third frame, a hair before
    // 0.1, already writes a.png, and the last writes both shots due at 0.5.
    const std::vector<std::vector<std::string>> written = {
        {}, {}, {"a.png"}, {"a.png"}, {"a.png", "b.png", "c.png"}};
    for (size_t i = 0; i < std::size(frames); ++i) {
        frame = static_cast<int>(i);
        s.TakeDue(frames[i]);
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            bool expected =
                std::find(written[i].begin(), written[i].end(), name) != written[i].end();
            EXPECT_EQ(fs::exists(dir / name), expected) << name << " after frame " << i;
        }
    }
    s.Finish();
    EXPECT_FALSE(s.Failed());
}

TEST_F(ScreenshotScheduleTest, AShotTheRunNeverReachedFailsIt) {
    engine::Log::StartCapture();
    ScreenshotSchedule late({{0.1, File("early.png")}, {9, File("late.png")}});
    late.TakeDue(1);
    // The shot at 9 is still open after frame time 1, but that is no failure yet, since a later
    // frame could reach it. Only Finish settles it.
    EXPECT_FALSE(late.Failed());
    late.Finish();
    EXPECT_TRUE(late.Failed());
    EXPECT_TRUE(engine::Log::Contains("screenshot: " + File("late.png") +
                                      " not taken, the run ended first"));

    // An empty schedule has nothing to miss, so it cannot fail, and it has no last time.
    ScreenshotSchedule none({});
    none.Finish();
    EXPECT_FALSE(none.Failed());
    EXPECT_FALSE(none.LastTime());
    engine::Log::StopCapture();
}

}  // namespace
