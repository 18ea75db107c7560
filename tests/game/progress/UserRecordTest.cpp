/*
 * Checks how the player's record gets through restarts, tampering and frequent saves. The tests
 * boot the real game on a temporary data folder, and closing one GameHarness before opening
 * another on the same folder plays the part of a restart, so the second game can know just what
 * the first left on disk. The last two tests step the game clock to pin when a forced save is
 * flushed: two seconds after the latest one, or ten seconds after the first of a burst if saves
 * keep coming.
 */
#include <openssl/sha.h>

#include <cstdio>
#include <regex>

#include <gtest/gtest.h>

#include "engine/settings/SettingsService.h"
#include "engine/store/PrefsStore.h"
#include "game/flow/ConfigController.h"
#include "game/flow/ControllerManager.h"
#include "game/progress/UserController.h"
#include "tests/engine/crypto/TestEncryptor.h"
#include "tests/game/support/GameHarness.h"

using namespace tavrill;

namespace {

// Computes the digest with OpenSSL instead of the game's own hashing code, so a mistake there
// cannot confirm itself.
std::string IndependentSha256Hex(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    char hex[2 * SHA256_DIGEST_LENGTH + 1];
    // The size of 3 leaves room for two digits and a terminator, which the next pair overwrites;
    // 32 bytes therefore need 2 * 32 + 1 = 65 chars.
    for (int i = 0; i < SHA256_DIGEST_LENGTH; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return hex;
}

// The digest covers prefix, salt and JSON in exactly this order; another order gives another hash.
std::string Prefixed(GameHarness& game, const std::string& json) {
    const BuildSettings& s = game.engine.Service<SettingsService>().Build;
    return s.digestPrefix.Reveal() + s.digestSalt.Reveal() + json;
}

}  // namespace

TEST(UserRecordTest, FirstRunCreatesTheRecordAndTheSecondCountsTheSession) {
    TempDataDir dir;
    int group = -2;
    {
        GameHarness game(dir.Path());
        game.Start();
        const User& user = game.User().CurrentUser();
        EXPECT_TRUE(std::regex_match(user.Nickname, std::regex("Guest[1-9][0-9]{3}"))) << user.Nickname;
        EXPECT_EQ(user.SessionCount, 1);
        EXPECT_EQ(user.FirstOpenVersion, 12);
        EXPECT_TRUE(user.IsFirstSession);
        EXPECT_GT(user.RegisterTime, 0);
        group = user.AbGroup;
        // The group follows from the device's segment, so it can be recomputed here and is not a
        // random draw.
        EXPECT_EQ(group, ConfigController::AbGroupOf(game.Registry().ConfigController->DeviceUniqueSegment));

        std::string json = game.Store().GetString(UserController::kUserKey);
        EXPECT_EQ(game.Store().GetString(UserController::kUserHashKey), IndependentSha256Hex(Prefixed(game, json)));
    }
    {
        GameHarness game(dir.Path());
        game.Start();
        EXPECT_EQ(game.User().GetSessionCount(), 2);
        EXPECT_EQ(game.User().GetAbGroup(), group);
        EXPECT_FALSE(game.User().IsFirstSession());
    }
}

TEST(UserRecordTest, StoredRecordsThatCannotBeTrusted) {
    struct Case {
        const char* name;
        // Runs while the first game is still open, after the record with 123 gold has been stored.
        std::function<void(PrefsStore&, GameHarness&)> tamper;
        // 123 where the stored record is accepted, 0 where the game had to begin with a new one.
        int expectedGold;
        bool keptAside;
    };
    const Case cases[] = {
        {"one character changed",
         [](PrefsStore& s, GameHarness&) {
             std::string json = s.GetString(UserController::kUserKey);
             // Both texts are 10 characters long and still valid JSON. The stored hash is left
             // alone, so the digest is the one thing that gives the change away.
             json.replace(json.find("\"Gold\":123"), 10, "\"Gold\":124");
             s.SetString(UserController::kUserKey, json);
         },
         0, true},
        {"legacy encrypted form",
         [](PrefsStore& s, GameHarness& game) {
             const BuildSettings& b = game.engine.Service<SettingsService>().Build;
             std::string json = s.GetString(UserController::kUserKey);
             LegacyCipher cipher(b.legacyPassPhrase.Reveal(), AsBytes(std::string_view(b.legacySalt.Reveal())));
             s.SetString(UserController::kUserKey,
                         test::LegacyEncrypt(std::u32string(json.begin(), json.end()), cipher));
             // The hash belongs to the plain JSON that was just replaced, so it goes too.
             s.DeleteKey(UserController::kUserHashKey);
         },
         123, false},
        {"legacy text that does not decrypt",
         [](PrefsStore& s, GameHarness&) {
             // The spaces and the exclamation mark are outside the base64 alphabet.
             s.SetString(UserController::kUserKey, "not base64 at all!");
             s.DeleteKey(UserController::kUserHashKey);
         },
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir dir;
        std::string tampered;
        {
            GameHarness game(dir.Path());
            game.Start();
            // SetGold puts the record into the store at once, so the tampering below finds 123 in
            // it.
            game.User().SetGold(123);
            c.tamper(game.Store(), game);
            tampered = game.Store().GetString(UserController::kUserKey);
        }
        GameHarness game(dir.Path());
        game.Start();
        EXPECT_EQ(game.User().GetGold(), c.expectedGold);
        EXPECT_EQ(game.Store().HasKey("current_user_unreadable"), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(game.Store().GetString("current_user_unreadable"), tampered);
        }
    }
}

TEST(UserRecordTest, ForcedSavesCoalesceIntoOneFlushTwoSecondsAfterTheLast) {
    TempDataDir dir;
    GameHarness game(dir.Path());
    game.Start();
    game.Step(3.0);  // the start-up's own flush is done
    UserController& user = game.User();
    user.SetLevel(2);
    game.Step(1.5);
    user.SetLevel(3);
    EXPECT_TRUE(game.Store().HasPendingChanges());
    game.Step(1.9);  // 3.4 s after the first save, 1.9 s after the second
    EXPECT_TRUE(game.Store().HasPendingChanges());
    // 2.1 s after the second save, which is past its two seconds.
    game.Step(0.2);
    EXPECT_FALSE(game.Store().HasPendingChanges());
    user.SetGold(5);  // not forced: stays in memory until the next flush
    game.Step(3.0);
    EXPECT_TRUE(game.Store().HasPendingChanges());
}

TEST(UserRecordTest, ASteadyStreamOfForcedSavesStillFlushesTenSecondsAfterItsFirst) {
    TempDataDir dir;
    GameHarness game(dir.Path());
    game.Start();
    UserController& user = game.User();
    while (user.HasPendingFlush()) game.Step(0.1);  // no burst is under way
    // A forced save every 1.5 s: each would push a plain 2 s throttle back.
    user.SetLevel(10);
    // Saves fall at 0, 1.5, 3.0 and so on up to 9.0 s, never two seconds apart, so the ten-second
    // limit alone can bring the flush.
    for (int i = 1; i <= 6; ++i) {
        game.Step(1.5);
        EXPECT_TRUE(game.Store().HasPendingChanges()) << "flushed " << i * 1.5 << " s after the first save";
        user.SetLevel(10 + i);
    }
    game.Step(0.9);  // 9.9 s after the first save, 0.9 s after the last
    EXPECT_TRUE(game.Store().HasPendingChanges());
    // 10.1 s after the first save but 1.1 s after the last: the limit has passed and the throttle
    // has not.
    game.Step(0.2);
    EXPECT_FALSE(game.Store().HasPendingChanges()) << "not flushed 10 s after the first save";
    EXPECT_FALSE(user.HasPendingFlush());
    user.SetLevel(30);  // a new burst has a deadline of its own
    game.Step(1.0);
    // A deadline carried over from the finished burst would have flushed this save already.
    EXPECT_TRUE(user.HasPendingFlush());
}
