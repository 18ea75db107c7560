/*
 * Forwards each reading to the engine that Engine::Current() returns and keeps no clock of its
 * own; only FixedDeltaTime is a constant that needs no current engine.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace tavrill {

float Time::DeltaTime() { return Engine::Current().DeltaTime(); }
float Time::FixedDeltaTime() { return Engine::kFixedDeltaTime; }
double Time::Now() { return Engine::Current().Now(); }
double Time::FixedNow() { return Engine::Current().FixedNow(); }
double Time::RealtimeSinceStartup() { return Engine::Current().RealtimeSinceStartup(); }
std::uint64_t Time::FrameCount() { return Engine::Current().FrameCount(); }
bool Time::InFixedStep() { return Engine::Current().InFixedStep(); }

}  // namespace tavrill
