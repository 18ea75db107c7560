/*
 * Publishes the render components to ComponentRegistry under string names, with a getter and a
 * setter for each property. Where a value lives in a component's settings struct, small helpers
 * turn a pointer to the field into that pair; other properties use the component's own accessors.
 * The names are separate from the C++ members, so renaming a field leaves them as they are, while
 * changing a string changes the name the property is found by.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/TrailRenderer.h"

namespace tavrill {

namespace {

// A field of a component's settings struct, read and written through Settings().
template <class C, class S, class V>
auto Setting(V S::*member) {
    // The getter is handed a const component, but Settings() of ParticleBurst is not const, so the
    // const is cast away for a plain read. The member pointer is captured by value and outlives
    // this call.
    return std::pair{[member](const C& c) { return const_cast<C&>(c).Settings().*member; },
                     [member](C& c, const V& v) { c.Settings().*member = v; }};
}

template <class C, class S, class V>
void AddSetting(TypeRegistration<C>& reg, const char* name, V S::*member) {
    // C has to be spelled out because a pointer to a settings field says nothing about the
    // component that owns it. S and V are deduced from that pointer.
    auto [get, set] = Setting<C>(member);
    reg.Property(name, get, set);
}

void RegisterEffects() {
    using T = TrailRenderer;
    auto trail = ComponentRegistry::Register<T>("TrailRenderer");
    AddSetting(trail, "time", &TrailSettings::time);
    AddSetting(trail, "startWidth", &TrailSettings::startWidth);
    AddSetting(trail, "endWidth", &TrailSettings::endWidth);
    AddSetting(trail, "startColor", &TrailSettings::startColor);
    AddSetting(trail, "endColor", &TrailSettings::endColor);
    AddSetting(trail, "minVertexDistance", &TrailSettings::minVertexDistance);
    using P = ParticleBurst;
    auto burst = ComponentRegistry::Register<P>("ParticleBurst");
    // Count, speeds, lifetimes, gravity and spread are read when a burst is emitted, so a new
    // value shows at the next one. Sizes and colours are read at each draw and change living
    // particles too.
    AddSetting(burst, "count", &ParticleBurstSettings::count);
    AddSetting(burst, "minSpeed", &ParticleBurstSettings::minSpeed);
    AddSetting(burst, "maxSpeed", &ParticleBurstSettings::maxSpeed);
    AddSetting(burst, "minLifetime", &ParticleBurstSettings::minLifetime);
    AddSetting(burst, "maxLifetime", &ParticleBurstSettings::maxLifetime);
    AddSetting(burst, "gravity", &ParticleBurstSettings::gravity);
    AddSetting(burst, "spreadDegrees", &ParticleBurstSettings::spreadDegrees);
    AddSetting(burst, "startSize", &ParticleBurstSettings::startSize);
    AddSetting(burst, "endSize", &ParticleBurstSettings::endSize);
    AddSetting(burst, "startColor", &ParticleBurstSettings::startColor);
    AddSetting(burst, "endColor", &ParticleBurstSettings::endColor);
}

}  // namespace

void RegisterRenderComponents() {
    RegisterEffects();
    ComponentRegistry::Register<BlobShadow>("BlobShadow")
        .Property("radius", &BlobShadow::Radius, &BlobShadow::SetRadius);
    // SetClipPlanes takes both planes at once, so each clip setter passes the current value of the
    // other. Setting both properties therefore goes through a moment with one new and one old
    // plane.
    ComponentRegistry::Register<Camera>("Camera")
        .Property("fieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView)
        .Property("backgroundColor", &Camera::BackgroundColor, &Camera::SetBackgroundColor)
        .Property("nearClip", &Camera::NearClip,
                  [](Camera& c, float nearClip) { c.SetClipPlanes(nearClip, c.FarClip()); })
        .Property("farClip", &Camera::FarClip,
                  [](Camera& c, float farClip) { c.SetClipPlanes(c.NearClip(), farClip); });
    using L = DirectionalLight;
    // DirectionalLight can hand out its settings from a const object, so this pair needs no cast.
    // The setter takes its value as auto, which lets one lambda serve both colours and plain
    // numbers.
    auto setting = [](auto member) {
        return std::pair{[member](const L& l) { return l.Settings().*member; },
                         [member](L& l, const auto& v) { l.Settings().*member = v; }};
    };
    auto reg = ComponentRegistry::Register<L>("DirectionalLight");
    // The pairs are unpacked first because Property takes the getter and the setter as separate
    // arguments.
    auto [colorGet, colorSet] = setting(&LightSettings::color);
    auto [intensityGet, intensitySet] = setting(&LightSettings::intensity);
    auto [skyGet, skySet] = setting(&LightSettings::skyAmbient);
    auto [groundGet, groundSet] = setting(&LightSettings::groundAmbient);
    auto [rimGet, rimSet] = setting(&LightSettings::rimColor);
    auto [rimStrengthGet, rimStrengthSet] = setting(&LightSettings::rimStrength);
    reg.Property("color", colorGet, colorSet)
        .Property("intensity", intensityGet, intensitySet)
        .Property("skyAmbient", skyGet, skySet)
        .Property("groundAmbient", groundGet, groundSet)
        .Property("rimColor", rimGet, rimSet)
        .Property("rimStrength", rimStrengthGet, rimStrengthSet)
        .Property("followsCamera", &L::FollowsCamera, &L::SetFollowsCamera);
}

}  // namespace tavrill
