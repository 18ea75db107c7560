#pragma once
#include <cstdint>
#include <memory>

#include <glm/vec4.hpp>

namespace tavrill {

// How the vertices of a surface move on their own: leaves sway about their
// object's foot (more at the top), a sea heaves in slow crossing waves.
enum class SurfaceMotion { None, Sway, Waves };

// Shared surface settings of a group of renderers. Changing the colour of a
// material recolours every renderer that uses it (the sea's colour tween).
class Material {
public:
    explicit Material(const glm::vec4& color = glm::vec4(1.0f), bool unlit = false);
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const glm::vec4& GetColor() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    // Unlit surfaces show their colour as is (sky, glow, effects).
    bool Unlit() const { return _unlit; }
    void SetUnlit(bool unlit) { _unlit = unlit; }
    // Alpha below one, or forced, draws with blending after the opaque scene.
    bool Transparent() const { return _forceTransparent || _color.a < 0.999f; }
    void SetForceTransparent(bool transparent) { _forceTransparent = transparent; }

    SurfaceMotion Motion() const { return _motion; }
    void SetMotion(SurfaceMotion motion) { _motion = motion; }
    // Strength of a glint where the surface mirrors the light (gold, coins); 0 is matte.
    float Shine() const { return _shine; }
    void SetShine(float shine) { _shine = shine; }

    std::uint32_t Id() const { return _id; }

private:
    glm::vec4 _color;
    bool _unlit;
    bool _forceTransparent = false;
    SurfaceMotion _motion = SurfaceMotion::None;
    float _shine = 0.0f;
    std::uint32_t _id;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace tavrill
