#pragma once
#include "engine/core/Component.h"

namespace tavrill {

// Follows the hero over the planet.
class CameraController : public Component {};

}  // namespace tavrill
