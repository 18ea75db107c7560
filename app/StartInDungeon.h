#pragma once
#include "engine/core/Event.h"

namespace tavrill {

// `--dungeon N`: the first play scene of the run loads dungeon episode N of
// the saved planet at its first arena, as its teleport gate would.
class StartInDungeon {
public:
    explicit StartInDungeon(int dungeonEpisodeNo);

private:
    Subscription _stateChanged;
};

}  // namespace tavrill
