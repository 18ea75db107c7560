#pragma once

namespace tavrill {

class Scene;

// The engine's testbed: what the renderer draws (a small planet with props,
// light, sparks and a trail) under a panel of interface widgets (a title, a
// filling bar, buttons and a row of icons). `tavrill --scene Showcase` opens it.
void BuildShowcaseScene(Scene& scene);

// Makes the testbed scenes available to SceneManager::LoadScene.
void RegisterTestbedScenes();

namespace Showcase {
constexpr const char* kTitle = "TAVRILL SHOWCASE";
// The title's rect in the 1080 x 1920 layout the panel is authored for: a band near the top.
constexpr float kTitleTop = 0.055f;  // fraction of the screen height from the top
constexpr float kTitleBottom = 0.105f;
}  // namespace Showcase

}  // namespace tavrill
