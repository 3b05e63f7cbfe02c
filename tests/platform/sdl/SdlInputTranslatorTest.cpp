/*
 * Feeds hand-filled SDL events to the static translator and checks the optional engine event that
 * comes back, including the cases where it must be empty, then checks the key mapping on its own.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/SdlInputTranslator.h"

using engine::InputEventType;
using platform::sdl::SdlInputTranslator;

TEST(SdlInputTranslatorTest, MouseTouchAndKeysBecomeStampedEvents) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 12;
    e.button.y = 34;
    auto down = SdlInputTranslator::Translate(e, 1.25, 1280, 720);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, InputEventType::PointerDown);
    // SDL numbers the right button 3, the engine 1, so the number cannot be passed straight
    // through.
    EXPECT_EQ(down->button, 1);
    EXPECT_EQ(down->position, engine::Vector2(12, 34));
    EXPECT_DOUBLE_EQ(down->time, 1.25);

    // The rest of the accepted press stays as it was, so this field alone causes the refusal.
    e.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a touch
    EXPECT_FALSE(SdlInputTranslator::Translate(e, 0, 1280, 720));

    // SDL_Event is a union: without the reset, bytes of the mouse event would show up in the
    // finger's fields.
    e = {};
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    auto up = SdlInputTranslator::Translate(e, 2, 1280, 720);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, InputEventType::PointerUp);
    // Finger positions are fractions of the view size passed in: 0.5 * 1280 = 640, 0.25 * 720 =
    // 180.
    EXPECT_EQ(up->position, engine::Vector2(640, 180));
    EXPECT_NE(up->pointerId, engine::InputEvent::kMouse);

    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    e.key.repeat = 1;
    auto key = SdlInputTranslator::Translate(e, 3, 1280, 720);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->key, engine::Key::F11);
    EXPECT_TRUE(key->repeat);

    e = {};
    e.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(SdlInputTranslator::Translate(e, 0, 1280, 720));
}

TEST(SdlInputTranslatorTest, KeyNames) {
    EXPECT_EQ(SdlInputTranslator::KeyOf(SDLK_a), engine::Key::A);
    EXPECT_EQ(SdlInputTranslator::KeyOf(SDLK_SPACE), engine::Key::Space);
    EXPECT_EQ(SdlInputTranslator::KeyOf(SDLK_RETURN), engine::Key::Return);
    EXPECT_EQ(SdlInputTranslator::KeyOf(SDLK_LEFT), engine::Key::Left);
    EXPECT_EQ(SdlInputTranslator::KeyOf(SDLK_F1), engine::Key::F1);
    // A key without a mapping gives Unknown.
    EXPECT_EQ(SdlInputTranslator::KeyOf(SDLK_CAPSLOCK), engine::Key::Unknown);
}
