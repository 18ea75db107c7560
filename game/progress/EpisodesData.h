#pragma once
#include <tuple>
#include <vector>

#include "engine/serial/FieldTable.h"

namespace tavrill {

// How much of one unlock event is paid.
struct UnlockEventData {
    int Id = 0;
    int PaidGold = 0;
    int PaidStone = 0;
    int PaidWood = 0;
    int PaidKey = 0;
    bool Unlocked = false;
    static constexpr auto Fields() {
        return std::tuple{Field("Id", &UnlockEventData::Id),
                          Field("PaidGold", &UnlockEventData::PaidGold),
                          Field("PaidStone", &UnlockEventData::PaidStone),
                          Field("PaidWood", &UnlockEventData::PaidWood),
                          Field("PaidKey", &UnlockEventData::PaidKey),
                          Field("Unlocked", &UnlockEventData::Unlocked)};
    }
};

// When a conversion building was last fed, and with how much.
struct ConversionModel {
    int BuildingId = 0;
    int LastInputTime = 0;  // seconds since 1970-01-01 UTC
    int LastInputAmount = 0;
    bool HasConversion = false;
    static constexpr auto Fields() {
        return std::tuple{Field("BuildingId", &ConversionModel::BuildingId),
                          Field("LastInputTime", &ConversionModel::LastInputTime),
                          Field("LastInputAmount", &ConversionModel::LastInputAmount),
                          Field("HasConversion", &ConversionModel::HasConversion)};
    }
};

// The saved world of one planet.
struct EpisodeData {
    int EpisodeNo = 0;
    std::vector<int> UnlockedLands{1};
    std::vector<int> UnlockedDungeons;
    std::vector<UnlockEventData> UnlockEvents;
    std::vector<ConversionModel> Conversions;
    static constexpr auto Fields() {
        return std::tuple{
            Field("EpisodeNo", &EpisodeData::EpisodeNo), Field("UnlockedLands", &EpisodeData::UnlockedLands),
            Field("UnlockedDungeons", &EpisodeData::UnlockedDungeons),
            Field("UnlockEvents", &EpisodeData::UnlockEvents), Field("Conversions", &EpisodeData::Conversions)};
    }
};

// The stored root of every planet's progress.
struct EpisodesData {
    std::vector<EpisodeData> Episodes;
    static constexpr auto Fields() { return std::tuple{Field("Episodes", &EpisodesData::Episodes)}; }
    // One record for each planet from 1 to maxEpisode, each with land 1 open.
    static EpisodesData CreateNew(int maxEpisode);
};

}  // namespace tavrill
