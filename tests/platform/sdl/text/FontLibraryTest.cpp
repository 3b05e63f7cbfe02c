/*
 * Checks which font file and face FontLibrary settles on for a given setting, environment
 * variable, region, style and character. The setting and region are static and the library is a
 * single shared instance, so they outlive a test, and the fixture puts them back afterwards. Log
 * capture runs around each test because a font that cannot be opened shows itself only as a log
 * line plus the use of the default. The tests need real fonts: Noto Sans CJK for the default, and
 * DejaVu Sans for the one that skips itself without it.
 */
#include "platform/sdl/text/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/text/Utf8.h"

using platform::sdl::FontLibrary;

namespace {

class FontLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::StartCapture(); }
    // The setting and region are restored before Reset, so what the library picks next starts from
    // the defaults. Capture stops last, after those calls have had their chance to log.
    void TearDown() override {
        FontLibrary::SetFontFile("");
        FontLibrary::SetRegion(platform::sdl::FontRegion::Japanese);
        FontLibrary::Instance().Reset();
        engine::Log::StopCapture();
    }
    // A null font or a font without a family name becomes an empty string, so the comparison fails
    // with a readable message instead of crashing.
    static std::string Family(TTF_Font* font) {
        const char* name = font ? TTF_FontFaceFamilyName(font) : nullptr;
        return name ? name : "";
    }
};

TEST_F(FontLibraryTest, DefaultFaceCoversJapaneseEnglishAndTraditionalChinese) {
    FontLibrary::SetFontFile("");
    auto face = FontLibrary::Instance().ActiveFace();
    ASSERT_TRUE(face.has_value()) << "no font found through fontconfig";
    EXPECT_NE(face->file.find("NotoSansCJK"), std::string::npos) << face->file;
    // The text is decoded to code points because FontFor chooses a font per character. A non-null
    // font alone would prove little, since a font can draw a placeholder box for a missing
    // character; hence the glyph check.
    for (char32_t c : engine::DecodeUtf8("天照開門繁體中文あいうアイウLumivale0123")) {
        TTF_Font* font = FontLibrary::Instance().FontFor(c, 32, engine::FontStyle::Normal);
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, c))
            << "missing U+" << std::hex << static_cast<uint32_t>(c);
    }
}

TEST_F(FontLibraryTest, MissingFontFileIsLoggedAndTheDefaultUsed) {
    FontLibrary::SetFontFile("/nonexistent/lumivale-font.ttf");
    auto face = FontLibrary::Instance().ActiveFace();
    ASSERT_TRUE(face.has_value());
    EXPECT_NE(face->file.find("NotoSansCJK"), std::string::npos);
    // Checked after ActiveFace, which has to resolve the face before a failed open can be expected
    // in the log.
    EXPECT_TRUE(engine::Log::Contains("font: cannot open \"/nonexistent/lumivale-font.ttf\""));
}

TEST_F(FontLibraryTest, EnvironmentNamesTheFontWhenNoFlagDoes) {
    setenv("LUMIVALE_FONT", "/nonexistent/from-env.otf", 1);
    FontLibrary::SetFontFile("");
    // Reset drops what was resolved earlier, so the next lookup happens with the variable set.
    FontLibrary::Instance().Reset();
    EXPECT_EQ(FontLibrary::FontFileSetting(), "/nonexistent/from-env.otf");
    auto face = FontLibrary::Instance().ActiveFace();
    // Unset before the ASSERT below, whose early return would otherwise leave the variable set for
    // later tests.
    unsetenv("LUMIVALE_FONT");
    ASSERT_TRUE(face.has_value());
    EXPECT_NE(face->file.find("NotoSansCJK"), std::string::npos);
    EXPECT_TRUE(engine::Log::Contains("font: cannot open \"/nonexistent/from-env.otf\""));
    // The flag's setter wins over the environment.
    setenv("LUMIVALE_FONT", "/nonexistent/from-env.otf", 1);
    // The variable is set again at the same time, so the two sources really compete here.
    FontLibrary::SetFontFile("/nonexistent/from-flag.otf");
    EXPECT_EQ(FontLibrary::FontFileSetting(), "/nonexistent/from-flag.otf");
    unsetenv("LUMIVALE_FONT");
}

TEST_F(FontLibraryTest, SettingNamesAnotherFontAndCjkFallsBackToTheDefault) {
    const std::string latinOnly = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(latinOnly)) GTEST_SKIP() << "DejaVu Sans not installed";
    FontLibrary::SetFontFile(latinOnly);
    // Read after the Latin font is set, so the comparison at the end sees only the change back to
    // the default.
    uint64_t generation = FontLibrary::Instance().Generation();
    ASSERT_TRUE(FontLibrary::Instance().ActiveFace().has_value());
    EXPECT_EQ(FontLibrary::Instance().ActiveFace()->file, latinOnly);
    EXPECT_EQ(Family(FontLibrary::Instance().FontFor(U'A', 24, engine::FontStyle::Normal)),
              "DejaVu Sans");
    // DejaVu Sans has no glyph for this ideograph, so the fallback must work per character while
    // U'A' above stays with the chosen font.
    TTF_Font* cjk = FontLibrary::Instance().FontFor(U'照', 24, engine::FontStyle::Normal);
    EXPECT_NE(Family(cjk).find("Noto Sans CJK"), std::string::npos) << Family(cjk);
    EXPECT_FALSE(engine::Log::Contains("cannot open"));

    FontLibrary::SetFontFile("");
    EXPECT_NE(FontLibrary::Instance().Generation(), generation)
        << "a new font invalidates cached glyphs";
}

TEST_F(FontLibraryTest, BoldUsesTheBoldFace) {
    TTF_Font* bold = FontLibrary::Instance().FontFor(U'天', 24, engine::FontStyle::Bold);
    ASSERT_NE(bold, nullptr);
    // The style name comes from the font file, so a regular face merely thickened by SDL_ttf would
    // not report "Bold".
    const char* style = TTF_FontFaceStyleName(bold);
    EXPECT_STREQ(style, "Bold");
}

// The region picks the collection's face: Traditional Chinese draws "。" centred in its cell, the
// Japanese face at the bottom left.
TEST_F(FontLibraryTest, TheRegionPicksItsFaceOfTheCollectionAtRunTime) {
    struct Row {
        platform::sdl::FontRegion region;
        const char* family;
    };
    // Going back to Japanese at the end shows that a switch can be undone and leaves nothing of
    // the other face behind.
    const Row rows[] = {{platform::sdl::FontRegion::Japanese, "Noto Sans CJK JP"},
                        {platform::sdl::FontRegion::TraditionalChinese, "Noto Sans CJK TC"},
                        {platform::sdl::FontRegion::Japanese, "Noto Sans CJK JP"}};
    std::vector<int> stopLeft;
    for (const Row& row : rows) {
        const uint64_t before = FontLibrary::Instance().Generation();
        FontLibrary::SetRegion(row.region);
        FontLibrary& library = FontLibrary::Instance();
        // The first row is exempt because Japanese may already be the active region, in which case
        // nothing needs to change.
        if (!stopLeft.empty()) {
            EXPECT_NE(library.Generation(), before) << row.family;
        }
        TTF_Font* regular = library.FontFor(U'\u3002', 64, engine::FontStyle::Normal);
        EXPECT_EQ(Family(regular), row.family);
        EXPECT_EQ(Family(library.FontFor(U'天', 64, engine::FontStyle::Bold)), row.family);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        // minx is the left edge of the glyph's ink in pixels, measured from the pen position, so
        // it tells a centred stop from one at the left.
        ASSERT_EQ(TTF_GlyphMetrics32(regular, U'\u3002', &minx, &maxx, &miny, &maxy, &advance), 0);
        stopLeft.push_back(minx);
    }
    // Ten pixels at size 64 is far more than rounding could cause.
    EXPECT_GT(stopLeft[1], stopLeft[0] + 10) << "the Traditional Chinese full stop sits centred";
    EXPECT_EQ(stopLeft[2], stopLeft[0]);
}

}  // namespace
