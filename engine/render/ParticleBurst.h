#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/DynamicRenderable.h"

namespace tavrill {

struct ParticleBurstSettings {
    int count = 24;
    float minSpeed = 1.5f;  // units per second
    float maxSpeed = 3.0f;
    float minLifetime = 0.5f;  // seconds
    float maxLifetime = 1.0f;
    float gravity = 4.0f;         // units per second squared, towards the object's -Y
    float spreadDegrees = 60.0f;  // cone around the object's +Y; 180 throws everywhere
    float startSize = 0.25f;
    float endSize = 0.0f;
    glm::vec4 startColor{1.0f, 0.9f, 0.4f, 1.0f};
    glm::vec4 endColor{1.0f, 0.4f, 0.1f, 0.0f};
    bool loop = false;  // burst again every loopInterval while playing
    float loopInterval = 1.0f;
    bool playOnEnable = false;
};

// A burst of coloured quads thrown from the object's position: chips of wood,
// sparks of gold, a puff when something dies. Particles live in world space,
// so moving the object after Play does not drag them along.
class ParticleBurst : public Component, public DynamicRenderable {
public:
    ParticleBurst() = default;
    explicit ParticleBurst(const ParticleBurstSettings& settings) : _settings(settings) {}
    ParticleBurst(const ParticleBurst& other) : Component(other), DynamicRenderable(), _settings(other._settings) {}

    ParticleBurstSettings& Settings() { return _settings; }
    void Play();
    // Removes every particle and ends the loop.
    void Stop();
    bool IsPlaying() const { return _looping || !_particles.empty(); }
    std::size_t AliveCount() const { return _particles.size(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void AppendTriangles(const CameraState& camera, std::vector<MeshVertex>& out) const override;
    glm::vec3 SortPoint() const override { return _origin; }

private:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
    };
    void Emit();

    ParticleBurstSettings _settings;
    std::vector<Particle> _particles;
    glm::vec3 _origin{0.0f};
    glm::vec3 _gravity{0.0f};
    float _sinceBurst = 0.0f;
    bool _looping = false;
};

}  // namespace tavrill
