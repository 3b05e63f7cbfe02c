// The texture cache's rules for pictures drawn at changing sizes: which cached variant stands in
// for a size, when a size earns its own raster, flat-colour pictures that are never rasterised
// again, and what the budget lets go.
#include <SDL2/SDL_surface.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/PictureIds.h"
#include "platform/sdl/SdlTextureCache.h"

namespace {
namespace fs = std::filesystem;
using platform::sdl::SdlTextureCache;
using platform::sdl::TextureRequest;

class SdlTextureCacheTest : public ::testing::Test {
protected:
    SdlTextureCacheTest() {
        fs::create_directories(dir_);
        // A disc on transparency, and a square of one colour edge to edge.
        Write("disc.svg", "<circle cx='32' cy='32' r='30' fill='#ff00ff'/>");
        Write("flat.svg", "<rect width='64' height='64' fill='#336699'/>");
    }
    ~SdlTextureCacheTest() override {
        cache_.Clear();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void Write(const std::string& name, const std::string& body) {
        std::ofstream(dir_ / name) << "<svg xmlns='http://www.w3.org/2000/svg' width='64' "
                                      "height='64' viewBox='0 0 64 64'>"
                                   << body << "</svg>";
    }
    TextureRequest Request(const std::string& path, int w, int h, bool flipX = false) {
        TextureRequest r;
        r.path = &path;
        r.width = w;
        r.height = h;
        r.flipX = flipX;
        return r;
    }
    struct Drawn {
        SDL_Surface* surface = nullptr;
        bool exact = false;
        size_t builds = 0;
    };
    Drawn Choose(const std::string& path, int w, int h, bool flipX = false) {
        Drawn d;
        d.surface = cache_.Choose(Request(path, w, h, flipX), d.exact).surface;
        d.builds = cache_.BuildCount();
        return d;
    }
    static bool AllPixelsAre(SDL_Surface* s, uint32_t colour) {
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x] != colour)
                    return false;
        return true;
    }

    fs::path dir_ = fs::temp_directory_path() /
                    ("lumivale-texcache-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    SdlTextureCache cache_{dir_.string()};
    const std::string disc_ = "disc.svg", flat_ = "flat.svg";
};

TEST_F(SdlTextureCacheTest, NearSizeIsDrawnStretchedFromTheNearestCachedVariant) {
    Drawn first = Choose(disc_, 100, 100);
    ASSERT_TRUE(first.surface);
    EXPECT_TRUE(first.exact);
    EXPECT_EQ(first.builds, 1u);
    struct Case {
        int w, h;
        bool flipX;
        int drawnW, drawnH;  // the variant drawn
        bool exact;
        size_t builds;  // after the request
    };
    const Case cases[] = {
        {90, 110, false, 100, 100, false, 1},  // within the band both ways: stretched
        {120, 80, false, 100, 100, false, 1},
        {140, 100, false, 144, 104, false, 2},  // too far: a new variant of the stepped size
        {125, 100, false, 144, 104, false, 2},  // the nearer of the two
        {100, 100, false, 100, 100, true, 2},
        {100, 100, true, 100, 100, true, 3},  // mirrored: a picture of its own
        {80, 120, true, 100, 100, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.flipX ? " flipped" : ""));
        Drawn d = Choose(disc_, c.w, c.h, c.flipX);
        ASSERT_TRUE(d.surface);
        EXPECT_EQ(d.surface->w, c.drawnW);
        EXPECT_EQ(d.surface->h, c.drawnH);
        EXPECT_EQ(d.exact, c.exact);
        EXPECT_EQ(d.builds, c.builds);
    }
}

TEST_F(SdlTextureCacheTest, SizeThatHoldsGetsItsExactRasterOnce) {
    Choose(disc_, 100, 100);
    for (int frame = 1; frame < SdlTextureCache::kSteadyFrames; ++frame) {
        Drawn d = Choose(disc_, 110, 110);
        EXPECT_FALSE(d.exact) << frame;
        EXPECT_EQ(d.builds, 1u) << frame;
        cache_.EndFrame();
    }
    Drawn settled = Choose(disc_, 110, 110);
    EXPECT_TRUE(settled.exact);
    EXPECT_EQ(settled.surface->w, 110);
    EXPECT_EQ(settled.builds, 2u);
    cache_.EndFrame();
    EXPECT_TRUE(Choose(disc_, 110, 110).exact);
    EXPECT_EQ(cache_.BuildCount(), 2u);
}

// A part that squashes and stretches by 15% on every beat (29 frames at 60 fps) is drawn from the
// raster of its first size all along: no size holds long enough to earn a raster of its own.
TEST_F(SdlTextureCacheTest, SizeThatOscillatesOnTheBeatIsNeverRasterisedAgain) {
    const double kPi = std::acos(-1.0);
    for (int frame = 0; frame < 29 * 10; ++frame) {
        double phase = std::sin(2 * kPi * frame / 29);
        int w = static_cast<int>(std::lround(200 * (1 + 0.15 * phase)));
        int h = static_cast<int>(std::lround(200 * (1 - 0.15 * phase)));
        ASSERT_TRUE(Choose(disc_, w, h).surface) << frame;
        cache_.EndFrame();
    }
    EXPECT_EQ(cache_.BuildCount(), 1u);
    EXPECT_EQ(cache_.VariantCount(), 1u);
}

TEST_F(SdlTextureCacheTest, FlatColourPictureIsDrawnAtEverySizeWithoutANewRaster) {
    ASSERT_TRUE(Choose(flat_, 64, 64).surface);
    ASSERT_EQ(cache_.BuildCount(), 1u);
    const uint32_t colour = 0xff336699;
    // Growing sizes, then an earlier one again: the sheet grows and its views are made anew.
    const int sizes[][2] = {{104, 3}, {10, 300}, {700, 12}, {3, 1280}, {10, 300}, {1, 1}};
    for (auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        Drawn d = Choose(flat_, size[0], size[1]);
        ASSERT_TRUE(d.surface);
        EXPECT_TRUE(d.exact);
        EXPECT_EQ(d.surface->w, size[0]);
        EXPECT_EQ(d.surface->h, size[1]);
        EXPECT_TRUE(AllPixelsAre(d.surface, colour));
        EXPECT_EQ(d.builds, 1u);
        cache_.EndFrame();
    }
    EXPECT_GE(cache_.FlatCount(), 5u);
    // A picture with more than one colour is not taken for flat.
    Choose(disc_, 64, 64);
    Choose(disc_, 200, 20);
    EXPECT_EQ(cache_.BuildCount(), 3u);
}

// A long note's body shrinks a pixel a frame through a whole song: its views must neither pile up
// nor push the other pictures out.
TEST_F(SdlTextureCacheTest, FlatViewsOfAShrinkingBodyStayFewAndEvictNoRaster) {
    ASSERT_TRUE(Choose(disc_, 64, 64).surface);
    ASSERT_TRUE(Choose(flat_, 104, 2000).surface);
    cache_.EndFrame();
    for (int h = 2000; h > 0; --h) {
        ASSERT_TRUE(Choose(flat_, 104, h).surface) << h;
        cache_.EndFrame();
    }
    EXPECT_LE(cache_.VariantCount(), 600u);
    EXPECT_EQ(cache_.BuildCount(), 2u);
    Choose(disc_, 64, 64);
    EXPECT_EQ(cache_.BuildCount(), 2u) << "the disc's raster was pushed out";
}

TEST_F(SdlTextureCacheTest, UnreadablePictureIsTriedOnceWhateverTheSize) {
    const std::string missing = "missing.svg";
    for (int size : {100, 300, 30}) {
        EXPECT_FALSE(Choose(missing, size, size).surface) << size;
        cache_.EndFrame();
    }
    EXPECT_EQ(cache_.BuildCount(), 1u);
}

// Square variants of a quarter of the budget each (2048x2048 for 64 MB), a few pixels narrower
// one after the other so that each is a size of its own.
TEST_F(SdlTextureCacheTest, BudgetDropsTheLeastRecentlyDrawnButNeverThisFramesPictures) {
    const int side = static_cast<int>(std::sqrt(SdlTextureCache::kBudgetBytes / 16.0));
    auto get = [&](int narrower) {
        return cache_.Get(Request(disc_, side - narrower, side)).surface != nullptr;
    };
    // One frame drawing five: over the budget, but all of them stay until the frame is over.
    for (int n : {0, 1, 2, 3, 4}) ASSERT_TRUE(get(n));
    EXPECT_EQ(cache_.VariantCount(), 5u);
    cache_.EndFrame();
    ASSERT_TRUE(get(4));  // drawn again: now the most recent
    ASSERT_TRUE(get(5));  // a new one: the oldest go until the cache is within its budget
    EXPECT_LE(cache_.VariantBytes(), SdlTextureCache::kBudgetBytes);
    EXPECT_EQ(cache_.VariantCount(), 4u);
    const size_t builds = cache_.BuildCount();
    for (int kept : {2, 3, 4, 5}) ASSERT_TRUE(get(kept));
    EXPECT_EQ(cache_.BuildCount(), builds);
    ASSERT_TRUE(get(0));  // the oldest went first
    EXPECT_EQ(cache_.BuildCount(), builds + 1);
}

TEST_F(SdlTextureCacheTest, ARequestByNumberFindsWhatItsPathMadeAndNoOtherPicture) {
    ASSERT_TRUE(Choose(disc_, 40, 40).surface);
    const size_t builds = cache_.BuildCount();
    TextureRequest byNumber = Request(disc_, 40, 40);
    byNumber.picture = engine::PictureIds::Of(disc_);
    bool exact = false;
    SDL_Surface* same = cache_.Choose(byNumber, exact).surface;
    EXPECT_TRUE(exact);
    EXPECT_EQ(same, Choose(disc_, 40, 40).surface);
    EXPECT_EQ(cache_.BuildCount(), builds) << "a hit, not a new raster";
    // The same size of another picture is a variant of its own.
    SDL_Surface* other = Choose(flat_, 40, 40).surface;
    ASSERT_TRUE(other);
    EXPECT_NE(other, same);
    EXPECT_TRUE(AllPixelsAre(other, 0xff336699u));
}

}  // namespace
