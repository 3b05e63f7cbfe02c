// Clip files: the fixture clips (one good, the others each broken in one way) and every clip the
// game ships.
#include "platform/services/ClipFileLoader.h"

#include <gtest/gtest.h>

#include "engine/clip/ClipLibrary.h"
#include "engine/clip/ClipPose.h"
#include "engine/core/Log.h"
#include "platform/sdl/SdlTextureCache.h"

using namespace engine;

namespace {

// The fixtures are reached through ".." from the asset folder, so they sit outside it and a
// listing of the shipped clips does not meet the broken ones.
const std::string kFixtures = std::string(LUMIVALE_ASSET_DIR) + "/../tests/fixtures/clips";

// Each test runs with a fresh log capture and echo off, so the errors it provokes can be read back
// without cluttering the output. The loader member points at the fixtures; tests of shipped clips
// build their own.
class ClipFileLoaderTest : public ::testing::Test {
protected:
    ClipFileLoaderTest() {
        Log::StartCapture();
        Log::SetEcho(false);
    }
    // Log state is static, so it is put back here, which also happens when a fatal assertion ends
    // a test early.
    ~ClipFileLoaderTest() override {
        Log::StopCapture();
        Log::SetEcho(true);
    }
    platform::ClipFileLoader loader{kFixtures};
};

TEST_F(ClipFileLoaderTest, ReadsPartsInPixelsAndKeysThatCarryTheirValues) {
    auto clip = loader.Load("good");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "good");
    EXPECT_FLOAT_EQ(clip->frameRate, 24);
    ASSERT_EQ(clip->parts.size(), 2u);
    const ClipPart& arm = clip->parts[0];
    EXPECT_EQ(arm.parent, 1) << "a parent may be listed after its child";
    // At 20 pixels a unit, the expected x of 1 is 20 pixels and the y of 0.5 is 10.
    EXPECT_EQ(arm.rest.position, (Vector2{1, 0.5f})) << "20 pixels a unit";
    EXPECT_EQ(arm.sprite.pivot, (Vector2{0, 0.5f}));
    EXPECT_EQ(clip->parts[1].sprite.pivot, (Vector2{0.5f, 0})) << "pivot written from the top";
    EXPECT_FLOAT_EQ(arm.sprite.pixelsPerUnit, 20);
    // Pictures are resolved against the folder of the clip file. The expected path is the clip's
    // own path with everything from "good.clip.json" onward replaced; rfind takes the last match,
    // so a folder of the same name higher up would not be cut.
    EXPECT_EQ(arm.sprite.path,
              loader.FileOf("good").replace(loader.FileOf("good").rfind("good.clip.json"),
                                            std::string::npos, "parts/box.svg"));
    const ClipTrack& track = clip->sequences[0].tracks[0];
    ASSERT_EQ(track.keys.size(), 3u);
    EXPECT_EQ(track.keys[0].ease, Ease::InOutSine);
    // Gaps are filled while loading: the first key takes what it leaves out from the part's rest
    // pose, a later key from the one before it. Each loaded key can then be used without looking
    // back.
    EXPECT_EQ(track.keys[0].value.position, (Vector2{1, 0.5f})) << "left out: the rest pose";
    EXPECT_EQ(track.keys[1].interpolation, ClipInterpolation::Hold);
    const ClipTransform& last = track.keys[2].value;
    EXPECT_FLOAT_EQ(last.rotation, 10) << "left out: the previous key";
    EXPECT_EQ(last.scale, (Vector2{2, 2}));
    EXPECT_FLOAT_EQ(last.position.y, 1.5f);
    EXPECT_FLOAT_EQ(last.alpha, 0.5f);
    EXPECT_EQ(clip->sequences[1].name, "rest");
}

TEST_F(ClipFileLoaderTest, RefusesBrokenFilesWithOneLineNamingTheFile) {
    struct Case {
        const char* clip;
        const char* why;
    } cases[] = {
        {"bad_json", "malformed JSON"},
        {"not_object", "not a JSON object"},
        {"missing_part", "sequence \"wave\" names part \"tail\", which the clip does not list"},
        {"missing_parent", "names parent \"hips\""},
        {"missing_image", "image \"parts/nothing.svg\" does not exist"},
        {"outside", "must stay inside the clips folder"},
        {"key_outside", "key at frame 4 outside 0..3"},
        {"bad_ease", "unknown ease \"bouncy\""},
        {"no_such_clip", "no such file"},
        {"../good", "letters, digits"},
    };
    for (const Case& c : cases) {
        // The fixture has already started a capture, and the previous round left its line in it.
        // Restarting gives this round an empty log, so the count of one below covers a single
        // load.
        Log::StopCapture();
        Log::StartCapture();
        EXPECT_FALSE(loader.Load(c.clip)) << c.clip;
        auto lines = Log::Captured();
        // This must be fatal, because lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u) << c.clip;
        std::string expected = "clip: cannot load " + loader.FileOf(c.clip) + ": ";
        // With a start position of 0, rfind can match only at the beginning, so this is a prefix
        // test.
        EXPECT_EQ(lines[0].rfind(expected, 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
    }
}

// Every clip the game ships loads, and every picture it names can be drawn.
TEST_F(ClipFileLoaderTest, EveryShippedClipLoadsWithAllItsPictures) {
    platform::ClipFileLoader shipped(std::string(LUMIVALE_ASSET_DIR) + "/clips");
    auto names = shipped.ClipNames();
    // The loop below passes on an empty list, so this lower bound catches a wrong folder or a
    // listing that finds nothing.
    EXPECT_GE(names.size(), 15u);
    platform::sdl::SdlTextureCache pictures("");
    for (const std::string& name : names) {
        auto clip = shipped.Load(name);
        ASSERT_TRUE(clip) << name << ": "
                          << (Log::Captured().empty() ? "" : Log::Captured().back());
        for (const ClipPart& part : clip->parts)
            EXPECT_TRUE(pictures.NaturalSize(part.sprite.path)) << name << " part " << part.name;
    }
}

// The sequences the stage plays on each figure are there.
TEST_F(ClipFileLoaderTest, FiguresHaveTheSequencesTheStagePlays) {
    // The four dancers share this list, so a sequence added here becomes required of each of them.
    const std::vector<std::string> dancer = {"stop",  "pose1", "pose2", "pose3", "pose4",
                                             "pose5", "pose6", "fail1", "fail2"};
    const std::pair<const char*, std::vector<std::string>> figures[] = {
        {"amaterasu", {"walk_left", "walk_back", "cry", "stop", "dance"}},
        {"dancer1", dancer},
        {"dancer2", dancer},
        {"dancer3", dancer},
        {"dancer4", dancer},
        {"actor_scooter", {"ride_scooter", "stand_wait"}},
        {"actor_skater", {"ride_sketeboard", "stand_wait"}},
        {"actor_elder", {"tameiki", "hatena", "stand_wait"}},
        {"mirror_ball", {"spin"}},
    };
    platform::ClipFileLoader shipped(std::string(LUMIVALE_ASSET_DIR) + "/clips");
    for (const auto& [name, sequences] : figures) {
        auto clip = shipped.Load(name);
        ASSERT_TRUE(clip) << name;
        // FindSequence gives an index, and 0 is a valid one; a negative result means the sequence
        // is absent.
        for (const std::string& seq : sequences)
            EXPECT_GE(clip->FindSequence(seq), 0) << name << " has no " << seq;
    }
}

// Once installed, the loader answers ClipLibrary::Get by name for shipped clips. An unknown name
// gives an empty result and a log line, not an exception.
TEST_F(ClipFileLoaderTest, InstalledLoaderServesTheLibrary) {
    platform::ClipFileLoader::Install();
    EXPECT_TRUE(ClipLibrary::Get("amaterasu"));
    EXPECT_FALSE(ClipLibrary::Get("nobody"));
    EXPECT_TRUE(Log::Contains("clip: cannot load "));
    // The library's loader is static state and would carry over into later tests in the same
    // process.
    ClipLibrary::SetLoader(nullptr);
}

}  // namespace
