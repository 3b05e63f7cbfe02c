#pragma once
// The component kinds the draw-list builder and the UI walk tell apart, as the small tag each
// kind's constructor gives its Component base: one byte compare per component per frame where a
// dynamic_cast chain would cost a type-name compare on every miss. A subclass keeps its base
// kind's tag, as a dynamic_cast to the base would find it.
#include <cstdint>

namespace engine::RenderKind {

constexpr std::uint8_t kNone = 0;  // every other component
constexpr std::uint8_t kSprite = 1;
constexpr std::uint8_t kWorldLabel = 2;
constexpr std::uint8_t kLight = 3;
constexpr std::uint8_t kCanvas = 4;
constexpr std::uint8_t kCanvasGroup = 5;
constexpr std::uint8_t kGraphic = 6;  // a graphic that is neither an image nor a label
constexpr std::uint8_t kImage = 7;
constexpr std::uint8_t kUILabel = 8;

}  // namespace engine::RenderKind
