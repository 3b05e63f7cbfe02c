// Shipped pictures whose look rests on a gradient, rasterised through the game's own texture
// cache: a gradient the SVG loader misreads draws nothing or one flat colour, with no error.
#include <SDL2/SDL_surface.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "platform/sdl/SdlTextureCache.h"

namespace {

class ShippedGradientArtTest : public ::testing::Test {
protected:
    // `path` drawn at width x height; At(x, y) is an ARGB pixel.
    struct Raster {
        SDL_Surface* surface = nullptr;
        uint32_t At(int x, int y) const {
            return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
        }
    };
    Raster Draw(const std::string& path, int width, int height) {
        platform::sdl::TextureRequest request;
        request.path = &path;
        request.width = width;
        request.height = height;
        Raster r{pictures.Get(request).surface};
        EXPECT_TRUE(r.surface) << path;
        return r;
    }
    static int Alpha(uint32_t c) { return static_cast<int>(c >> 24); }
    static int Red(uint32_t c) { return static_cast<int>((c >> 16) & 255); }

    platform::sdl::SdlTextureCache pictures{LUMIVALE_ASSET_DIR};
};

// The cave's glow: bright and opaque at its heart, fading through half light to nothing at its rim.
TEST_F(ShippedGradientArtTest, CaveGlowFadesFromABrightHeartToNothing) {
    const std::string path = "stage/glow.svg";
    Raster glow = Draw(path, 420, 420);
    ASSERT_TRUE(glow.surface);
    EXPECT_GE(Alpha(glow.At(210, 210)), 240);
    EXPECT_GE(Red(glow.At(210, 210)), 240);
    int half = Alpha(glow.At(210 + 147, 210));  // 70% of the radius: the half-light stop
    EXPECT_GT(half, 80);
    EXPECT_LT(half, 180);
    EXPECT_LT(Alpha(glow.At(210 + 205, 210)), 40);
    EXPECT_EQ(Alpha(glow.At(0, 0)), 0);
    std::set<int> alphas;
    for (int x = 210; x < 420; ++x) alphas.insert(Alpha(glow.At(x, 210)));
    EXPECT_GE(alphas.size(), 50u);
}

// The backdrop's sky darkens upwards: its top row and the row above the hills differ clearly.
TEST_F(ShippedGradientArtTest, BackdropSkyIsAGradient) {
    const std::string path = "stage/backdrop.svg";
    Raster sky = Draw(path, 480, 270);
    ASSERT_TRUE(sky.surface);
    uint32_t top = sky.At(20, 1), lower = sky.At(20, 100);
    EXPECT_GT(Red(lower), Red(top) + 10) << std::hex << top << " " << lower;
}

}  // namespace
