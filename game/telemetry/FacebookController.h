#pragma once
#include "engine/core/Component.h"

namespace tavrill {

// The social SDK: initialisation, app activation and app events.
class FacebookController : public Component {};

}  // namespace tavrill
