#pragma once
#include "engine/core/Engine.h"
#include "engine/store/PrefsStore.h"

namespace tavrill {

// The engine's preferences store, where every saved record of the game lives.
inline PrefsStore& Prefs() { return Engine::Current().Service<PrefsStore>(); }

// Writes pending changes to disk; a failure keeps them pending for the next
// flush (the store says so once, not at every flush).
inline void FlushPrefs() { static_cast<void>(Prefs().Flush()); }

}  // namespace tavrill
