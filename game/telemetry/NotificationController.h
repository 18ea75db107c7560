#pragma once
#include "engine/core/Component.h"

namespace tavrill {

// Local re-engagement notifications.
class NotificationController : public Component {};

}  // namespace tavrill
