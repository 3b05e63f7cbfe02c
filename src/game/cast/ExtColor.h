#pragma once
// Setting only the alpha of the colour-carrying components, keeping red, green and blue.
#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/UIImage.h"
#include "engine/text/TextLabel.h"
#include "engine/text/UILabel.h"
#include "engine/text/WorldLabel.h"

namespace detail_ext {
template <class T>
void SetAlphaOf(T& self, float alpha) {
    self.SetColor(self.GetColor().WithAlpha(alpha));
}
}  // namespace detail_ext

class ExtImage {
public:
    static void SetAlpha(engine::UIImage& self, float alpha) {
        detail_ext::SetAlphaOf(self, alpha);
    }
};

class ExtSprite {
public:
    static void SetAlpha(engine::SpriteRenderer& self, float alpha) {
        detail_ext::SetAlphaOf(self, alpha);
    }
};

class ExtWorldLabel {
public:
    static void SetAlpha(engine::WorldLabel& self, float alpha) {
        detail_ext::SetAlphaOf(self, alpha);
    }
};

class ExtUiLabel {
public:
    static void SetAlpha(engine::UILabel& self, float alpha) {
        detail_ext::SetAlphaOf(self, alpha);
    }
};

class ExtLabel {
public:
    // The label's font material name with every " (Instance)" removed.
    static std::string getFontMaterialName(const engine::TextLabel& self);
};
