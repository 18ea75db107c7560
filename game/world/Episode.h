#pragma once
#include "engine/core/Event.h"
#include "game/world/BaseEpisode.h"

namespace tavrill {

// A planet level.
class Episode : public BaseEpisode {
public:
    static inline Event<int> EpisodeFinished;

    tavrill::EpisodeType SetEpisodeType() override { return tavrill::EpisodeType::Normal; }
};

}  // namespace tavrill
