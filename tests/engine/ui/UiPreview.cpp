// Draws a sample HUD through the interface layer and rasterises the submitted
// batch on the CPU, so layout, text and sprites can be looked at without a GPU:
//   ui_preview hud.png
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IconAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace tavrill;

namespace {

// Anchor and pivot are the same point, so the position is the offset from that point of the parent
// to the same point of the element. With anchor {0, 1} and position {30, -40}, the top-left corner
// lies 30 right of and 40 below the parent's top-left corner.
RectTransform* Place(const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    RectTransform* rect = CreateUiElement(name, parent);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

Image* Picture(RectTransform* rect, UiIcon icon, glm::vec4 color = glm::vec4(1.0f)) {
    Image* image = rect->GetGameObject()->AddComponent<Image>();
    image->SetSprite(UiIcons::Current().Sprite(icon));
    image->SetColor(color);
    return image;
}

// Sets the bold, outlined look shared by the HUD; a caller that wants another look changes the
// returned text afterwards.
Text* Label(RectTransform* rect, const char* content, float size, TextAnchor alignment) {
    Text* text = rect->GetGameObject()->AddComponent<Text>();
    text->SetContent(content);
    text->SetFontSize(size);
    text->SetAlignment(alignment);
    text->SetFont(FontStyle::Bold);
    text->SetOutlineWidth(3.0f);
    return text;
}

void BuildHud(Transform& canvas) {
    // Resource counters along the top.
    const UiIcon resources[3] = {UiIcon::Coin, UiIcon::Log, UiIcon::Stone};
    const char* counts[3] = {"1.2K", "+12", "348"};
    // The left edges fall at 30, 370 and 710; with a width of 310 that leaves 30 units between
    // neighbours.
    for (int i = 0; i < 3; ++i) {
        auto* panel = Place("counter", &canvas, {0, 1}, {30.0f + i * 340.0f, -40}, {310, 110});
        Image* back = panel->GetGameObject()->AddComponent<Image>();
        back->SetSprite(UiIcons::Current().Sprite(UiIcon::Panel));
        back->SetType(ImageType::Sliced);
        back->SetColor({0.1f, 0.1f, 0.15f, 0.6f});
        // Inside the 310 wide panel the icon covers 10 to 100 and the count 100 to 290, so the two
        // meet without overlapping. Widening either one needs the other adjusted.
        Picture(Place("icon", &panel->GetTransform(), {0, 0.5f}, {10, 0}, {90, 90}), resources[i]);
        Label(Place("count", &panel->GetTransform(), {1, 0.5f}, {-20, 0}, {190, 90}), counts[i], 60,
              TextAnchor::MiddleRight);
    }
    // A cooldown wheel over a power-up and a health bar.
    Picture(Place("power", &canvas, {0, 0}, {60, 400}, {200, 200}), UiIcon::Multishot);
    // Shares the anchor, position and size of the icon above, so it shades exactly that square.
    // Black at 0.55 alpha leaves 45 percent of the colour beneath it where the sprite is opaque.
    Image* wheel = Picture(Place("cooldown", &canvas, {0, 0}, {60, 400}, {200, 200}), UiIcon::Circle, {0, 0, 0, 0.55f});
    wheel->SetType(ImageType::Filled);
    wheel->SetFillAmount(0.3f);
    auto* bar = Place("health", &canvas, {0.5f, 0}, {0, 700}, {600, 50});
    Image* barBack = bar->GetGameObject()->AddComponent<Image>();
    barBack->SetColor({0.15f, 0.05f, 0.05f, 0.9f});
    auto* fillRect = Place("fill", &bar->GetTransform(), {0, 0}, {0, 0}, {0, 0});
    // Replaces the point anchor from Place with the parent's full extent. With a zero size delta
    // the rectangle matches the 600 by 50 bar, and the 0.7 fill then shows 420 units from the
    // left.
    fillRect->SetAnchors({0, 0}, {1, 1});
    Image* fill = fillRect->GetGameObject()->AddComponent<Image>();
    fill->SetColor({0.3f, 0.85f, 0.3f, 1});
    fill->SetType(ImageType::Filled);
    fill->SetFillMethod(FillMethod::Horizontal);
    fill->SetFillOrigin(FillOrigin::Left);
    fill->SetFillAmount(0.7f);
    // A button with a caption.
    auto* button = Place("upgrade", &canvas, {0.5f, 0}, {0, 180}, {520, 160});
    Image* face = Picture(button, UiIcon::Panel, {0.95f, 0.6f, 0.15f, 1});
    face->SetType(ImageType::Sliced);
    button->GetGameObject()->AddComponent<Button>();
    auto* caption = Place("caption", &button->GetTransform(), {0.5f, 0.5f}, {0, 0}, {480, 140});
    Label(caption, "UPGRADE", 80, TextAnchor::MiddleCenter)->SetBestFit(true, 20, 100);
    auto* note = Place("note", &canvas, {0.5f, 0.5f}, {0, 0}, {900, 300});
    Text* noteText = Label(note, "Chop trees and mine stones to unlock new lands", 64, TextAnchor::MiddleCenter);
    // Takes back the bold face and outline that Label applied.
    noteText->SetFont(FontStyle::Regular);
    noteText->SetOutlineWidth(0.0f);
}

// Pixels are stored row by row at y * width + x, with row 0 at the top of the written image. The
// vector must hold width * height entries before Rasterise writes to it.
struct Target {
    int width, height;
    std::vector<glm::vec4> pixels;
};

// Picks the nearest texel without filtering. A null texture yields white, which leaves the vertex
// colour unchanged when multiplied. The clamp handles the far edge: u = 1 on a 64 wide texture
// gives 64, which becomes 63.
glm::vec4 Sample(const UiTexture* texture, glm::vec2 uv) {
    if (!texture) return glm::vec4(1.0f);
    const int x = std::clamp(static_cast<int>(uv.x * texture->width), 0, texture->width - 1);
    const int y = std::clamp(static_cast<int>(uv.y * texture->height), 0, texture->height - 1);
    const auto* p = &texture->rgba[(static_cast<std::size_t>(y) * texture->width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Draws the commands in batch order, blending each over what is already there, so later commands
// cover earlier ones. Each command's index count must be a multiple of three, because the loop
// reads three indices per step.
void Rasterise(Target& target, const UiBatch& batch) {
    const auto vertices = batch.Vertices();
    const auto indices = batch.Indices();
    for (const UiDrawCommand& command : batch.Commands()) {
        const UiTexture* texture = batch.Texture(command.texture);
        for (std::uint32_t i = command.firstIndex; i < command.firstIndex + command.indexCount; i += 3) {
            const UiVertex& a = vertices[indices[i]];
            const UiVertex& b = vertices[indices[i + 1]];
            const UiVertex& c = vertices[indices[i + 2]];
            // Twice the signed area. The sign is kept on purpose: dividing the edge values by it
            // makes the weights positive inside the triangle for either winding.
            const float area = (b.position.x - a.position.x) * (c.position.y - a.position.y) -
                               (c.position.x - a.position.x) * (b.position.y - a.position.y);
            // A collapsed triangle covers no pixels and would make the divisions below blow up.
            if (std::abs(area) < 1e-6f) continue;
            // Clipping the bounds to the target keeps the pixel index in range. A triangle wholly
            // off screen either leaves the loops empty or fails the inside test.
            const glm::vec2 lo = glm::max(glm::min(a.position, glm::min(b.position, c.position)), glm::vec2(0.0f));
            const glm::vec2 hi = glm::min(glm::max(a.position, glm::max(b.position, c.position)),
                                          glm::vec2(target.width - 1, target.height - 1));
            for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y)
                for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x) {
                    const glm::vec2 p(x + 0.5f, y + 0.5f);
                    auto edge = [](glm::vec2 u, glm::vec2 v, glm::vec2 q) {
                        return (v.x - u.x) * (q.y - u.y) - (q.x - u.x) * (v.y - u.y);
                    };
                    // Each weight is the share of the area opposite its corner. For a = (0,0), b =
                    // (4,0), c = (0,4) and p = (0.5,0.5), the area is 16 and the edge values 12
                    // and 2, so the weights are 0.75, 0.125 and the remaining 0.125.
                    const float wa = edge(b.position, c.position, p) / area;
                    const float wb = edge(c.position, a.position, p) / area;
                    const float wc = 1.0f - wa - wb;
                    if (wa < 0 || wb < 0 || wc < 0) continue;
                    const glm::vec2 uv = a.uv * wa + b.uv * wb + c.uv * wc;
                    const glm::vec4 color = (a.color * wa + b.color * wb + c.color * wc) * Sample(texture, uv);
                    glm::vec4& dst = target.pixels[static_cast<std::size_t>(y) * target.width + x];
                    // Source-over blending with the result kept opaque. A black texel at 0.55
                    // alpha over a red value of 0.35 leaves 0.35 * 0.45 = 0.1575.
                    dst = glm::vec4(glm::vec3(color) * color.a + glm::vec3(dst) * (1.0f - color.a), 1.0f);
                }
        }
    }
}

}  // namespace

// Returns 2 without an output path, 1 when the image cannot be written and 0 on success. The
// engine is created first, then the screen size is set and the HUD built, and a single frame fills
// the batch that is rasterised.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
        return 2;
    }
    Engine engine;
    const glm::ivec2 screen(540, 960);
    UiSystem::Current().SetScreenSize(screen);
    Canvas* canvas = GameObject::Create("Hud")->AddComponent<Canvas>();
    BuildHud(canvas->GetTransform());
    engine.RunFrame(1.0 / 60.0);

    Target target{screen.x, screen.y, {}};
    target.pixels.assign(static_cast<std::size_t>(screen.x) * screen.y, glm::vec4(0.35f, 0.55f, 0.4f, 1.0f));
    Rasterise(target, UiBatch::Current());
    std::vector<unsigned char> rgb(target.pixels.size() * 3);
    // Alpha is dropped and the channels are clamped before the cast, which truncates: 0.5 becomes
    // 127.
    for (std::size_t i = 0; i < target.pixels.size(); ++i)
        for (int k = 0; k < 3; ++k)
            rgb[i * 3 + k] = static_cast<unsigned char>(std::clamp(target.pixels[i][k], 0.0f, 1.0f) * 255.0f);
    // The rows are tightly packed, so the stride is three bytes per pixel; stbi_write_png reports
    // failure as 0.
    return stbi_write_png(argv[1], screen.x, screen.y, 3, rgb.data(), screen.x * 3) ? 0 : 1;
}
