/*
 * Sample records shared by the serializer tests and the record fuzz target. Each struct describes
 * itself through Fields(), which pairs a JSON name with a member pointer. PlayerRecord holds
 * LandRecords, which hold a PositionRecord, so nested paths such as Lands[0].Gate.X can be tested.
 * The default values are part of what the tests expect, since missing or mistyped members keep
 * them.
 */
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/serial/FieldTable.h"

namespace tavrill::test {

// The one-byte underlying type is what makes 300 an out-of-range value in the tests.
enum class Weapon : std::uint8_t { Bow = 0, Axe = 1, Pickaxe = 2 };

struct PositionRecord {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    static constexpr auto Fields() {
        return std::tuple{Field("X", &PositionRecord::X), Field("Y", &PositionRecord::Y),
                          Field("Z", &PositionRecord::Z)};
    }
    bool operator==(const PositionRecord&) const = default;
};

struct LandRecord {
    int Id = -1;
    bool Unlocked = false;
    std::vector<int> Chests;
    PositionRecord Gate;
    static constexpr auto Fields() {
        return std::tuple{Field("Id", &LandRecord::Id), Field("Unlocked", &LandRecord::Unlocked),
                          Field("Chests", &LandRecord::Chests), Field("Gate", &LandRecord::Gate)};
    }
    bool operator==(const LandRecord&) const = default;
};

// Every member kind a save record uses.
struct PlayerRecord {
    // Root of the member paths in log lines, as in PlayerRecord.Coins.
    static constexpr std::string_view kRecordName = "PlayerRecord";
    std::string Name = "Archer";
    int Coins = 10;
    std::int64_t LastSeen = 0;  // UTC seconds
    bool Tutorial = true;
    float Speed = 4.5f;
    double Playtime = 0.0;
    Weapon Held = Weapon::Bow;
    PositionRecord Position;
    std::vector<std::string> Skills;
    std::vector<float> Damage;
    std::vector<LandRecord> Lands;
    std::map<std::string, int> Counters;
    // The order here is the order of the written JSON. A new member belongs in this list as well:
    // the defaulted == compares it either way, so an unlisted one holding a non-default value
    // would break the round trip.
    static constexpr auto Fields() {
        return std::tuple{Field("Name", &PlayerRecord::Name),         Field("Coins", &PlayerRecord::Coins),
                          Field("LastSeen", &PlayerRecord::LastSeen), Field("Tutorial", &PlayerRecord::Tutorial),
                          Field("Speed", &PlayerRecord::Speed),       Field("Playtime", &PlayerRecord::Playtime),
                          Field("Held", &PlayerRecord::Held),         Field("Position", &PlayerRecord::Position),
                          Field("Skills", &PlayerRecord::Skills),     Field("Damage", &PlayerRecord::Damage),
                          Field("Lands", &PlayerRecord::Lands),       Field("Counters", &PlayerRecord::Counters)};
    }
    bool operator==(const PlayerRecord&) const = default;
};

}  // namespace tavrill::test
