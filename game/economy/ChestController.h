#pragma once
#include "engine/core/Component.h"

namespace tavrill {

// Chests and their gifts.
class ChestController : public Component {};

}  // namespace tavrill
