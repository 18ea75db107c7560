#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/UiSprite.h"

namespace tavrill {

// The interface's pictures, drawn in code: resources and items, the HUD's
// symbols, one icon per power-up, a white rounded panel (9-slice) and a
// white disc for the joystick.
enum class UiIcon {
    Coin,
    Log,
    Stone,
    Key,
    Heart,
    Sword,
    Shield,
    Bow,
    Axe,
    Pickaxe,
    Star,
    Lock,
    Gear,
    Pause,
    Multishot,
    Ricochet,
    Bouncing,
    AttackSpeed,
    Damage,
    Health,
    SideArrows,
    TwinArrows,
    DoubleShot,
    BackArrow,
    Crit,
    HeadShot,
    Panel,
    Circle,
    Count
};
constexpr std::size_t kUiIconCount = static_cast<std::size_t>(UiIcon::Count);

std::string_view IconName(UiIcon icon);  // "coin", "attack_speed", ...
std::optional<UiIcon> IconByName(std::string_view name);

struct IconAtlasImage {
    int width = 0;
    int height = 0;
    int cellSize = 0;
    std::vector<std::uint8_t> rgba;                // straight alpha, rows top to bottom
    std::array<glm::ivec4, kUiIconCount> cells{};  // x, y, width, height in pixels
};

// Rasterises every icon into one image, cellSize pixels per icon.
IconAtlasImage RasteriseIconAtlas(int cellSize = 128);

// The icon atlas as a UiBatch texture, rasterised on first use.
class UiIcons : public EngineService {
public:
    static UiIcons& Current() { return Engine::Current().Service<UiIcons>(); }
    UiSprite Sprite(UiIcon icon);
    TextureHandle Texture();

private:
    void EnsureBuilt();
    IconAtlasImage _image;
    TextureHandle _texture = 0;
};

}  // namespace tavrill
