#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"

namespace tavrill {

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>("Camera")
        .Property("fieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView)
        .Property("backgroundColor", &Camera::BackgroundColor, &Camera::SetBackgroundColor)
        .Property("nearClip", &Camera::NearClip,
                  [](Camera& c, float nearClip) { c.SetClipPlanes(nearClip, c.FarClip()); })
        .Property("farClip", &Camera::FarClip,
                  [](Camera& c, float farClip) { c.SetClipPlanes(c.NearClip(), farClip); });
    using L = DirectionalLight;
    auto setting = [](auto member) {
        return std::pair{[member](const L& l) { return l.Settings().*member; },
                         [member](L& l, const auto& v) { l.Settings().*member = v; }};
    };
    auto reg = ComponentRegistry::Register<L>("DirectionalLight");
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
        .Property("rimStrength", rimStrengthGet, rimStrengthSet);
}

}  // namespace tavrill
