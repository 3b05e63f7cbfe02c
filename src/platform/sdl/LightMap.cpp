#include "platform/sdl/LightMap.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::sdl {
namespace {
constexpr int kOne = 256;

uint16_t ToFixed(float v) {
    v = std::clamp(v, 0.0f, LightMap::kMaxLight);
    return static_cast<uint16_t>(v * kOne + 0.5f);
}

// Scalar form of one pixel: colour x (1 + (light - 1) x alpha).
uint32_t LightPixel(uint32_t px, uint16_t lr, uint16_t lg, uint16_t lb) {
    int a = static_cast<int>(px >> 24);
    auto channel = [a](int c, int l) {
        int eff = kOne + (((l - kOne) * a) >> 8);
        int v = (c * eff) >> 8;
        return static_cast<uint32_t>(v > 255 ? 255 : v);
    };
    uint32_t r = channel((px >> 16) & 255, lr), g = channel((px >> 8) & 255, lg), b = channel(px & 255, lb);
    return (px & 0xff000000u) | (r << 16) | (g << 8) | b;
}
}  // namespace

void LightMap::Build(const engine::FrameDrawList& frame, int viewWidth, int viewHeight) {
    width_ = (viewWidth + kDownscale - 1) / kDownscale;
    height_ = (viewHeight + kDownscale - 1) / kDownscale;
    size_t n = static_cast<size_t>(width_) * height_;
    accum_.assign(n * 3, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        accum_[i * 3] = frame.ambient.r;
        accum_[i * 3 + 1] = frame.ambient.g;
        accum_[i * 3 + 2] = frame.ambient.b;
    }
    float ppu = viewHeight / (frame.orthographicSize * 2);
    float camX = frame.cameraPosition.x, camY = frame.cameraPosition.y;
    // World position of a cell centre: x grows right, y grows up from the view's middle.
    auto worldX = [&](int cx) { return camX + ((cx + 0.5f) * kDownscale - viewWidth * 0.5f) / ppu; };
    auto worldY = [&](int cy) { return camY - ((cy + 0.5f) * kDownscale - viewHeight * 0.5f) / ppu; };
    for (const auto& light : frame.lights) {
        const auto& s = light.shape;
        float cx = (viewWidth * 0.5f + (s.x - camX) * ppu) / kDownscale;
        float cy = (viewHeight * 0.5f - (s.y - camY) * ppu) / kDownscale;
        float rc = s.radius * ppu / kDownscale + 1;
        int x0 = std::max(0, static_cast<int>(std::floor(cx - rc))), x1 = std::min(width_ - 1, static_cast<int>(std::ceil(cx + rc)));
        int y0 = std::max(0, static_cast<int>(std::floor(cy - rc))), y1 = std::min(height_ - 1, static_cast<int>(std::ceil(cy + rc)));
        const engine::Color c = light.contribution;
        for (int y = y0; y <= y1; ++y) {
            float wy = worldY(y);
            float* row = accum_.data() + static_cast<size_t>(y) * width_ * 3;
            for (int x = x0; x <= x1; ++x) {
                float att = s.Attenuation(worldX(x), wy);
                if (att <= 0) continue;
                row[x * 3] += c.r * att;
                row[x * 3 + 1] += c.g * att;
                row[x * 3 + 2] += c.b * att;
            }
        }
    }
    // Rows get one extra cell so the pixel loop may read two cells at the last column.
    cells_.assign(static_cast<size_t>(width_ + 1) * height_, Cell{kOne, kOne, kOne, kOne});
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const float* a = accum_.data() + (static_cast<size_t>(y) * width_ + x) * 3;
            cells_[static_cast<size_t>(y) * (width_ + 1) + x] = Cell{ToFixed(a[2]), ToFixed(a[1]), ToFixed(a[0]), kOne};
        }
}

engine::Color LightMap::At(int x, int y) const {
    if (width_ == 0) return {1, 1, 1, 1};
    int cx = std::clamp(x / kDownscale, 0, width_ - 1), cy = std::clamp(y / kDownscale, 0, height_ - 1);
    const Cell& c = cells_[static_cast<size_t>(cy) * (width_ + 1) + cx];
    return {c.r / float(kOne), c.g / float(kOne), c.b / float(kOne), 1};
}

void LightMap::Apply(uint32_t* pixels, int pitch, int viewWidth, int viewHeight) const {
    if (width_ == 0) return;
    for (int y = 0; y < viewHeight; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch);
        const Cell* light = cells_.data() + static_cast<size_t>(std::min(y / kDownscale, height_ - 1)) * (width_ + 1);
        int x = 0;
#if defined(__SSE2__)
        // Four pixels share two cells: unpack to 16 bits (value << 8), blend the light with alpha,
        // multiply-high, pack with saturation.
        const __m128i zero = _mm_setzero_si128();
        const __m128i one = _mm_set1_epi16(kOne);
        for (; x + 4 <= viewWidth; x += 4) {
            __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(light + x / 2));
            __m128i lo = _mm_unpacklo_epi8(zero, px), hi = _mm_unpackhi_epi8(zero, px);
            __m128i llo = _mm_unpacklo_epi64(cells, cells), lhi = _mm_unpackhi_epi64(cells, cells);
            // Alpha of each pixel in all four lanes of it, times 16: (a << 8) >> 4.
            __m128i alo = _mm_srli_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF), 4);
            __m128i ahi = _mm_srli_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF), 4);
            // effective = 1 + (light - 1) * alpha / 256; both factors pre-shifted by 4 so the signed
            // high multiply yields exactly that without overflowing 16 bits.
            __m128i elo = _mm_add_epi16(one, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(llo, one), 4), alo));
            __m128i ehi = _mm_add_epi16(one, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(lhi, one), 4), ahi));
            __m128i rlo = _mm_mulhi_epu16(lo, elo), rhi = _mm_mulhi_epu16(hi, ehi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(rlo, rhi));
        }
#endif
        for (; x < viewWidth; ++x) {
            const Cell& c = light[x / kDownscale];
            row[x] = LightPixel(row[x], c.r, c.g, c.b);
        }
    }
}

}  // namespace platform::sdl
