/*
 * Throws particles from the object's position, ages and moves them, and turns the living ones into
 * quads that face the camera. Play and the loop timer in Update both go through Emit, which
 * appends to the shared particle list; AppendTriangles reads that list without changing it. Emit
 * also stores the origin and gravity that later steps use, so both stay as they were at the last
 * burst when the object moves or turns.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Renderer.h"

namespace tavrill {

// Particles of an earlier burst stay alive, because Emit appends. The loop flag is copied here, so
// changing the setting later waits for the next Play.
void ParticleBurst::Play() {
    _looping = _settings.loop;
    _sinceBurst = 0.0f;
    Emit();
}

void ParticleBurst::Stop() {
    _particles.clear();
    _looping = false;
}

void ParticleBurst::Emit() {
    const Transform& t = GetTransform();
    _origin = t.Position();
    const glm::vec3 up = t.Up();
    // One vector serves all living particles, so a burst from a turned object also bends the
    // flight of older ones.
    _gravity = -up * _settings.gravity;
    const float spread = std::clamp(_settings.spreadDegrees, 0.0f, 180.0f) * Math::kDeg2Rad;
    for (int i = 0; i < _settings.count; ++i) {
        // Uniform over the spherical cap of the cone around up.
        const float cosTheta = Math::LerpUnclamped(1.0f, std::cos(spread), Random::Value());
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = Random::Range(0.0f, 2.0f * Math::kPi);
        const glm::vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        const glm::vec3 direction = t.Rotation() * local;
        const float speed = Random::Range(_settings.minSpeed, _settings.maxSpeed);
        // The floor keeps age / lifetime in AppendTriangles from dividing by zero.
        const float lifetime = std::max(Random::Range(_settings.minLifetime, _settings.maxLifetime), 1e-3f);
        _particles.push_back({_origin, direction * speed, 0.0f, lifetime});
    }
}

void ParticleBurst::OnEnable() {
    Renderer::Current().Register(static_cast<DynamicRenderable*>(this));
    if (_settings.playOnEnable) Play();
}

void ParticleBurst::OnDisable() { Renderer::Current().Unregister(static_cast<DynamicRenderable*>(this)); }

void ParticleBurst::Update() {
    const float dt = Time::DeltaTime();
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity += _gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (_looping) {
        _sinceBurst += dt;
        if (_sinceBurst >= _settings.loopInterval) {
            // Set to zero rather than reduced by the interval: with an interval of 1, a step of
            // 2.5 seconds gives one burst, not two.
            _sinceBurst = 0.0f;
            Emit();
        }
    }
}

void ParticleBurst::AppendTriangles(const CameraState& camera, std::vector<MeshVertex>& out) const {
    // Sized once and written in place: hundreds of bursts add six corners per particle every frame.
    std::size_t end = out.size();
    out.resize(end + 6 * _particles.size());
    const glm::vec3 n = -camera.forward;
    for (const Particle& p : _particles) {
        const float t = Math::Clamp01(p.age / p.lifetime);
        const float half = 0.5f * Math::Lerp(_settings.startSize, _settings.endSize, t);
        if (half <= 0.0f) continue;
        const glm::vec4 color = Math::Lerp(_settings.startColor, _settings.endColor, t);
        const glm::vec3 r = camera.right * half, u = camera.up * half;
        const glm::vec3 a = p.position - r - u, b = p.position - r + u, c = p.position + r + u, d = p.position + r - u;
        for (const glm::vec3& corner : {a, b, c, a, c, d}) {
            MeshVertex& v = out[end++];
            v.position = corner;
            v.normal = n;
            v.color = color;
        }
    }
    // Particles without size were skipped, so the unused tail goes: 10 particles with 3 skipped
    // leave 42 of 60 vertices.
    out.resize(end);
}

}  // namespace tavrill
