#pragma once

namespace tavrill {

class Scene;

// A small planet with a few props of each kind, the sun, a looping burst of
// sparks, a trail circling the planet and the sky behind it: everything the
// renderer draws, in one view. `tavrill --scene Showcase` opens it.
void BuildRenderShowcase(Scene& scene);

namespace RenderShowcase {
constexpr float kPlanetRadius = 5.0f;
}

}  // namespace tavrill
