#pragma once
#include "engine/core/Component.h"

namespace tavrill {

// Opens the pause, settings and rate-us popups one at a time.
class PopupController : public Component {};

}  // namespace tavrill
