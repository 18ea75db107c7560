#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PrefsStore.h"

namespace tavrill {

// The engine's preferences store, where every saved record of the game lives.
inline PrefsStore& Prefs() { return Engine::Current().Service<PrefsStore>(); }

// Writes pending changes to disk; a failure keeps them pending for the next flush.
inline void FlushPrefs() {
    if (!Prefs().Flush()) Log::Warning("Preferences could not be written to disk; they stay pending");
}

}  // namespace tavrill
