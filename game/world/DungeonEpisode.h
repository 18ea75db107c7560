#pragma once
#include "engine/core/Event.h"
#include "game/world/BaseEpisode.h"

namespace tavrill {

// A dungeon level: a chain of closed arenas.
class DungeonEpisode : public BaseEpisode {
public:
    static inline Event<int> DungeonEpisodeFinished;

    tavrill::EpisodeType SetEpisodeType() override { return tavrill::EpisodeType::Dungeon; }
};

}  // namespace tavrill
