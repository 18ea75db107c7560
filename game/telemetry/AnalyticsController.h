#pragma once
#include "engine/core/Component.h"

namespace tavrill {

// Sends the game's analytics events to the analytics and social SDKs.
class AnalyticsController : public Component {};

}  // namespace tavrill
