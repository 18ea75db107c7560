/*
 * Checks the sound and vibration controllers through what reaches the audio service and the rumble
 * callback. Each test starts a game in its own temporary directory, triggers effects while
 * stepping time, then counts plays or pulses. The mute switches are toggles, so calling one again
 * restores the output.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Haptics.h"
#include "game/audio/AudioController.h"
#include "game/audio/VibrationController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/SettingsController.h"
#include "tests/game/support/GameHarness.h"

using namespace tavrill;

namespace {

class SoundAndHapticsTest : public ::testing::Test {
protected:
    SoundAndHapticsTest() { game.Start(); }
    AudioController& Audio() { return *game.Registry().AudioController; }
    AudioService& Service() { return AudioService::Current(); }

    // Must stay above the game, whose initialiser reads its path.
    TempDataDir dir;
    GameHarness game{dir.Path()};
};

// The calls fall at 0, 0, 0.05 and 0.25 s; only the first and the last are expected to play.
TEST_F(SoundAndHapticsTest, ArrowHitsCloserThanATenthOfASecondPlayOnce) {
    Service().ClearPlays();
    Audio().PlayAudioArrowHit();
    Audio().PlayAudioArrowHit();  // same frame
    game.Step(0.05);
    Audio().PlayAudioArrowHit();
    game.Step(0.2);
    Audio().PlayAudioArrowHit();
    EXPECT_EQ(Service().PlaysOf("AudioArrowHit"), 2u);
}

TEST_F(SoundAndHapticsTest, UnlockStepsRiseInPitchAndMutingSilencesEverything) {
    Service().ClearPlays();
    Audio().PlayAudioUnlock(8);
    ASSERT_FALSE(Service().Plays().empty());
    EXPECT_NEAR(Service().Plays().back().pitch, 1.1f, 1e-5f);
    game.Registry().SettingsController->MuteAudio();
    EXPECT_FLOAT_EQ(Service().ListenerVolume(), 0.0f);
    Audio().PlayAudioClick();
    // A muted click is still recorded as a play, but with no audible volume.
    EXPECT_FLOAT_EQ(Service().Plays().back().heardVolume, 0.0f);
    game.Registry().SettingsController->MuteAudio();
    EXPECT_FLOAT_EQ(Service().ListenerVolume(), 1.0f);
}

TEST_F(SoundAndHapticsTest, PulsesAreThrottledAndObeyTheSwitch) {
    int pulses = 0;
    game.engine.Service<Haptics>().SetRumble([&](float, int) {
        ++pulses;
        return true;
    });
    VibrationController& vibration = *game.Registry().VibrationController;
    // Attempts come at 0, 0.15 and 0.30 s, and the middle one is dropped as too close to the
    // first.
    for (int i = 0; i < 3; ++i) {
        vibration.TriggerHaptic();
        game.Step(0.15);
    }
    EXPECT_EQ(pulses, 2);  // the first and the third
    game.Registry().SettingsController->MuteVibrate();
    // Waits out the throttle, so only the switch can explain the missing pulses.
    game.Step(1.0);
    vibration.TriggerHaptic();
    vibration.TriggerVibrate();
    EXPECT_EQ(pulses, 2);
}

TEST_F(SoundAndHapticsTest, SettingsAreStoredWithoutADigestAndReadBackAfterARestart) {
    game.Registry().SettingsController->MuteVibrate();
    EXPECT_EQ(game.Store().GetString(SettingsController::kSettingsHashKey), "null");
    EXPECT_EQ(game.Store().GetString(SettingsController::kSettingsKey),
              "{\"IsAudioMuted\":false,\"IsVibrateMuted\":true}");
    game.Registry().RestartGame();
    game.Step(1.5);
    // The controller is fetched from the registry again, so the check reads the one in use after
    // the restart.
    EXPECT_TRUE(game.Registry().SettingsController->IsVibrateMuted());
}

}  // namespace
