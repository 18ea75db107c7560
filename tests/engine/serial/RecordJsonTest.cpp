/*
 * Checks the JSON writer and reader for records against each other and against literal text. Most
 * cases start from a PlayerRecord, either fresh or filled by FullPlayer, and compare records
 * through their memberwise equality. Two levels of failure are kept apart: a member of the wrong
 * type keeps what it held while the text still counts as parsed, whereas malformed text fails the
 * whole read and changes nothing.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "engine/serial/RecordJson.h"
#include "tests/engine/serial/TestRecords.h"
#include "tests/support/LogCapture.h"

namespace tavrill {
namespace {

using test::LandRecord;
using test::LogCapture;
using test::PlayerRecord;
using test::PositionRecord;
using test::Weapon;

// Gives each member a value other than its default, so that one dropped by the writer or the
// reader shows up in a comparison. The name needs escapes for quotes, backslash, newline and a
// control character, and the numbers sit at the edges of their types.
PlayerRecord FullPlayer() {
    PlayerRecord player;
    player.Name = "Ärcher \"the\" \\ quick\n\x01";
    player.Coins = std::numeric_limits<int>::min();
    player.LastSeen = std::numeric_limits<std::int64_t>::max();
    player.Tutorial = false;
    player.Speed = 0.1f;
    player.Playtime = 1234.5678901234567;
    player.Held = Weapon::Pickaxe;
    player.Position = {1.25f, -3.4028235e38f, 1e-45f};
    player.Skills = {"Multishot", ""};
    player.Damage = {0.3f, 7.038531e-26f};
    player.Lands = {{1, true, {3, 4}, {0.5f, 0.0f, -2.0f}}, {2, false, {}, {}}};
    player.Counters = {{"trees", 12}, {"rocks", 0}};
    return player;
}

TEST(RecordJson, WritesCompactMembersInDeclarationOrder) {
    PlayerRecord player;
    player.Skills = {"Rain"};
    player.Damage = {0.1f, 100.0f, 1e-7f};
    player.Lands = {{3, true, {1}, {1.5f, 0.0f, 0.0f}}};
    player.Counters = {{"b", 2}, {"a", 1}};
    // Counters come out as a, b although b was listed first, because std::map iterates in key
    // order. Floats use the short form that fits a float: widening 0.1f to double first would
    // print 0.10000000149011612.
    EXPECT_EQ(WriteRecordJson(player),
              R"({"Name":"Archer","Coins":10,"LastSeen":0,"Tutorial":true,"Speed":4.5,"Playtime":0,"Held":0,)"
              R"("Position":{"X":0,"Y":0,"Z":0},"Skills":["Rain"],"Damage":[0.1,100,1e-07],)"
              R"("Lands":[{"Id":3,"Unlocked":true,"Chests":[1],"Gate":{"X":1.5,"Y":0,"Z":0}}],)"
              R"("Counters":{"a":1,"b":2}})");
}

TEST(RecordJson, EveryMemberKindRoundTrips) {
    const PlayerRecord player = FullPlayer();
    PlayerRecord read;
    read.Skills = {"stale"};  // a list in the file replaces what the record held
    RecordReadResult result = ReadRecordJson(WriteRecordJson(player), read);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(read, player);
}

TEST(RecordJson, FloatsRoundTripExactly) {
    // -0 must not come back as the integer 0; 7.038531e-26 rounds the wrong way through double.
    const float special[] = {-0.0f, 7.038531e-26f, std::numeric_limits<float>::max(),
                             -std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min()};
    // The fixed seed makes the sequence the same on each run, so a failing value can be
    // reproduced.
    std::mt19937 random(7);
    auto valueAt = [&](std::size_t i) {
        if (i < std::size(special)) return special[i];
        float value;
        // Random bit patterns reach denormals and extreme exponents that a uniform range would
        // hardly hit. NaN and infinity are drawn again because JSON has no number for them.
        do value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        while (!std::isfinite(value));
        return value;
    };
    PositionRecord position;
    for (std::size_t i = 0; i < 100000; ++i) {
        const float value = valueAt(i);
        position.X = value;
        PositionRecord read;
        ASSERT_TRUE(ReadRecordJson(WriteRecordJson(position), read).Ok());
        // Compares bits, since == would accept 0 in place of -0.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(read.X), std::bit_cast<std::uint32_t>(value)) << value;
    }
}

TEST(RecordJson, ReadsAnyOrderIgnoresUnknownMembersAndKeepsDefaultsForMissingOnes) {
    PlayerRecord player;
    // Members are matched by name at each level, so Gate may come before Id. Gate gives only Z,
    // which leaves its X and Y at 0, and the absent Unlocked and Chests keep their defaults too.
    RecordReadResult result = ReadRecordJson(
        R"({"Lands":[{"Gate":{"Z":2},"Id":7}],"Future":{"x":[1,2]},"Coins":99,"Position":{"Y":1.5}})", player);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(player.Coins, 99);
    EXPECT_EQ(player.Name, "Archer");
    EXPECT_EQ(player.Speed, 4.5f);
    EXPECT_EQ(player.Position, (PositionRecord{0.0f, 1.5f, 0.0f}));
    ASSERT_EQ(player.Lands.size(), 1u);
    EXPECT_EQ(player.Lands[0], (LandRecord{7, false, {}, {0.0f, 0.0f, 2.0f}}));
}

TEST(RecordJson, MembersOfTheWrongTypeKeepTheirDefaultsAndAreLogged) {
    struct Case {
        const char* json;
        const char* logged;  // the member path in the log line
    };
    // Each text holds exactly one bad member, because the loop expects one kept default and one
    // log line. Several numbers are well formed but do not fit: 3000000000 exceeds an int,
    // 18446744073709551615 an int64, 1e39 a float and 300 the one-byte Weapon.
    const Case cases[] = {
        {R"({"Coins":"ten"})", "PlayerRecord.Coins"},
        {R"({"Coins":2.5})", "PlayerRecord.Coins"},
        {R"({"Coins":3000000000})", "PlayerRecord.Coins"},
        {R"({"LastSeen":18446744073709551615})", "PlayerRecord.LastSeen"},
        {R"({"Tutorial":1})", "PlayerRecord.Tutorial"},
        {R"({"Speed":"fast"})", "PlayerRecord.Speed"},
        {R"({"Speed":1e39})", "PlayerRecord.Speed"},
        {R"({"Speed":null})", "PlayerRecord.Speed"},
        {R"({"Name":5})", "PlayerRecord.Name"},
        {R"({"Held":300})", "PlayerRecord.Held"},
        {R"({"Position":[1,2,3]})", "PlayerRecord.Position"},
        {R"({"Skills":["a",2]})", "PlayerRecord.Skills"},
        {R"({"Damage":{}})", "PlayerRecord.Damage"},
        {R"({"Counters":{"a":1,"b":"x"}})", "PlayerRecord.Counters"},
        {R"({"Lands":[{"Id":"x"}]})", "PlayerRecord.Lands[0].Id"},
        {R"({"Lands":[{"Gate":{"X":true}}]})", "PlayerRecord.Lands[0].Gate.X"},
        {R"({"Lands":[5]})", "PlayerRecord.Lands"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture log;
        PlayerRecord player;
        // Set before the read to show that a refused list is not applied in part: ["a",2] must
        // leave "kept" in place, not "a".
        player.Skills = {"kept"};
        RecordReadResult result = ReadRecordJson(c.json, player);
        EXPECT_TRUE(result.parsed);
        EXPECT_EQ(result.keptDefaults, 1);
        ASSERT_EQ(log.lines.size(), 1u);
        // The " is not" suffix pins the end of the path, so a line about PlayerRecord.Lands[0].Id
        // cannot satisfy the case that expects PlayerRecord.Lands.
        EXPECT_NE(log.lines[0].find(std::string(c.logged) + " is not"), std::string::npos) << log.lines[0];
        PlayerRecord expected;
        expected.Skills = {"kept"};
        if (std::string(c.logged).starts_with("PlayerRecord.Lands[0]")) {
            expected.Lands = {LandRecord{}};  // the element is read, its bad member keeps the default
        }
        EXPECT_EQ(player, expected);
    }
}

TEST(RecordJson, MalformedTextFailsAndLeavesTheRecordAlone) {
    // Covers broken syntax, valid JSON whose top level is not an object, and a second object after
    // the first. The 100000 open brackets would exhaust the stack of a parser that recursed
    // without a limit.
    const std::string cases[] = {"",
                                 "{",
                                 R"({"Coins":})",
                                 "[1,2]",
                                 "\"text\"",
                                 "nul",
                                 R"({"Name":"\xff"})",
                                 R"({"Coins":1}{"Coins":2})",
                                 std::string(100000, '[')};
    for (const std::string& text : cases) {
        // Shortened because one case is 100000 characters long.
        SCOPED_TRACE(text.substr(0, 40));
        LogCapture log;
        // Starting from a filled record exposes a reader that clears or partly overwrites it
        // before failing.
        PlayerRecord player = FullPlayer();
        RecordReadResult result = ReadRecordJson(text, player);
        EXPECT_FALSE(result.parsed);
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(player, FullPlayer());
    }
}

TEST(RecordJson, TextThatIsNotUtf8IsWrittenAsReplacementCharacters) {
    PlayerRecord player;
    player.Name = "bad\xff\xfe";
    PlayerRecord read;
    ASSERT_TRUE(ReadRecordJson(WriteRecordJson(player), read).Ok());
    // The bytes ff and fe each become one U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(read.Name, "bad\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tavrill
