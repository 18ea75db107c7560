/*
 * Builds a fresh planet list numbered from 1; a maxEpisode of 0 or less gives none.
 */
#include "game/progress/EpisodesData.h"

namespace tavrill {

EpisodesData EpisodesData::CreateNew(int maxEpisode) {
    EpisodesData data;
    for (int no = 1; no <= maxEpisode; ++no) {
        EpisodeData episode;
        episode.EpisodeNo = no;
        data.Episodes.push_back(std::move(episode));
    }
    return data;
}

}  // namespace tavrill
