/*
 * Checks that the player's options survive a restart, are brought into range when read, and reach
 * the parts of the game they control. Most tests set a whole PlayerOptions through GameOptions and
 * then read the joystick, the audio sources, the HUD, the screen or the price labels. Where a
 * restart matters, two harnesses are opened one after the other on the same folder, the first in a
 * scope of its own so that it is closed before the second starts.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Screen.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/AudioController.h"
#include "game/economy/BuildingSkill.h"
#include "game/flow/ControllerManager.h"
#include "game/options/GameOptions.h"
#include "game/options/OptionsApplier.h"
#include "game/progress/UserController.h"
#include "game/ui/BuildingSkillUI.h"
#include "game/ui/CostMark.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/JoystickArea.h"
#include "game/ui/SceneSearch.h"
#include "tests/game/support/GameHarness.h"

using namespace tavrill;

namespace {

// Every option away from its default.
PlayerOptions Changed() {
    // A field left at its default would pass the restart test even if it were never stored, so a
    // new option needs a changed value here too. The values must also lie within the allowed
    // ranges, or they would not come back unchanged.
    PlayerOptions o;
    o.MusicVolume = 0.25f;
    o.EffectsVolume = 0.5f;
    o.VibrationStrength = 0.4f;
    o.JoystickSize = 1.25f;
    o.DeadZone = 0.3f;
    o.FloatingJoystick = false;
    o.LeftHanded = true;
    o.InterfaceScale = 1.5f;
    o.ColourBlindPalette = true;
    o.FrameRate = 30;
    o.PauseInBackground = false;
    o.FullScreen = true;
    return o;
}

// Fails when no enabled T is in the scene; with several, it takes the first without complaint.
template <class T>
T& OnlyOne() {
    std::vector<T*> found = EnabledInScene<T>();
    EXPECT_FALSE(found.empty());
    return *found.front();
}

}  // namespace

TEST(OptionsTest, EveryOptionIsStoredUnderItsOwnKeyAndRestoredAfterARestart) {
    TempDataDir dir;
    {
        GameHarness game(dir.Path());
        game.Start();
        EXPECT_EQ(GameOptions::Current().Values(), PlayerOptions{}) << "a first run plays with the defaults";
        GameOptions::Current().Set(Changed());
        EXPECT_TRUE(game.Store().HasKey(GameOptions::kOptionsKey));
        // The options have a key of their own, and the user record must not carry them as well.
        EXPECT_EQ(game.Store().GetString("current_user").find("MusicVolume"), std::string::npos)
            << "options leaked into the user record";
    }
    GameHarness game(dir.Path());
    game.Start();
    EXPECT_EQ(GameOptions::Current().Values(), Changed());

    GameOptions::Current().Reset();
    EXPECT_EQ(GameOptions::Current().Values(), PlayerOptions{});
}

TEST(OptionsTest, RestoredOptionsReachTheJoystickTheSoundTheHudAndTheApp) {
    TempDataDir dir;
    // The authored radius and anchor are read before any option is changed, because the second
    // session starts with both already altered.
    float authoredRadius = 0.0f;
    glm::vec2 resourcesAnchor{0.0f};
    {
        GameHarness game(dir.Path());
        game.Start();
        authoredRadius = OnlyOne<JoystickArea>().Joystick->Radius;
        resourcesAnchor = OnlyOne<GameplayUI>().ResourcesPanel->AnchorMin();
        GameOptions::Current().Set(Changed());
    }
    GameHarness game(dir.Path());
    game.Start();
    game.Step(0.1);

    VirtualJoystick& stick = *OnlyOne<JoystickArea>().Joystick;
    EXPECT_FLOAT_EQ(stick.DeadZone, 0.3f);
    EXPECT_FALSE(stick.FollowPress);
    // The size option multiplies the authored radius: 100 would become 125.
    EXPECT_NEAR(stick.Radius, authoredRadius * 1.25f, 1e-3f);

    AudioController& audio = *game.Registry().AudioController;
    EXPECT_FLOAT_EQ(audio.MusicAudioSource->Volume, 0.25f);
    for (AudioSource* effects : {audio.UIAudioSource.Get(), audio.GameplayAudioSource.Get(),
                                 audio.ResourceAudioSource.Get(), audio.UnlockAudioSource.Get()})
        EXPECT_FLOAT_EQ(effects->Volume, 0.5f);

    // A sound that plays now is heard at the effects volume.
    AudioService& sound = AudioService::Current();
    // Emptied so that the last entry is surely the click played next.
    sound.ClearPlays();
    audio.PlayAudioClick();
    ASSERT_FALSE(sound.Plays().empty());
    // Kept as a number, because the second click adds to the same list and becomes its last entry.
    const float halfHeard = sound.Plays().back().heardVolume;
    ASSERT_GT(halfHeard, 0.0f) << "the click is not heard at all";
    GameOptions::Current().Set(PlayerOptions{});
    audio.PlayAudioClick();
    // The two clicks are compared with each other, so the clip's own loudness does not matter:
    // heard at 0.8 with the default options, it must have been 0.4 before.
    EXPECT_NEAR(halfHeard, 0.5f * sound.Plays().back().heardVolume, 1e-4f) << "the effects volume is not heard";
    // The checks below expect the changed options again.
    GameOptions::Current().Set(Changed());

    EXPECT_TRUE(OnlyOne<OptionsApplier>().IsMirrored());
    const glm::vec2 mirrored = OnlyOne<GameplayUI>().ResourcesPanel->AnchorMax();
    // Mirroring turns the left edge into the right one: a minimum anchor of 0.05 becomes a maximum
    // of 0.95.
    EXPECT_FLOAT_EQ(mirrored.x, 1.0f - resourcesAnchor.x) << "the counters did not move to the other side";

    EXPECT_EQ(Screen::Current().TargetFrameRate, 30);
    // The opposite of the option: PauseInBackground is false, so the app keeps running.
    EXPECT_TRUE(Screen::Current().RunInBackground);
    EXPECT_TRUE(Screen::Current().FullScreen);
    EXPECT_FLOAT_EQ(UiSystem::Current().InterfaceScale(), 1.5f);
    EXPECT_FLOAT_EQ(game.engine.Service<Haptics>().Strength(), 0.4f);

    // Changed while playing: applied at once, and back again.
    GameOptions::Current().Reset();
    // No frame is stepped after the reset, so the new values must arrive within the call itself.
    EXPECT_FLOAT_EQ(stick.DeadZone, PlayerOptions{}.DeadZone);
    EXPECT_FALSE(OnlyOne<OptionsApplier>().IsMirrored());
    EXPECT_EQ(OnlyOne<GameplayUI>().ResourcesPanel->AnchorMin(), resourcesAnchor);
    EXPECT_FALSE(Screen::Current().RunInBackground) << "by default the game holds in the background, as before";
}

TEST(OptionsTest, AHandEditedStoreIsBroughtIntoRange) {
    TempDataDir dir;
    GameHarness game(dir.Path());
    // Written before Start, because the game reads its options while starting.
    game.Store().SetString(GameOptions::kOptionsKey,
                           R"({"MusicVolume":7,"DeadZone":-1,"InterfaceScale":9,"FrameRate":12})");
    game.Start();
    const PlayerOptions& o = GameOptions::Current().Values();
    // A value outside its range goes to the nearest limit: 7 to 1, -1 to 0 and 9 to 1.5. The frame
    // rate of 12 becomes 30.
    EXPECT_FLOAT_EQ(o.MusicVolume, 1.0f);
    EXPECT_FLOAT_EQ(o.DeadZone, 0.0f);
    EXPECT_FLOAT_EQ(o.InterfaceScale, 1.5f);
    EXPECT_EQ(o.FrameRate, 30);
}

TEST(OptionsTest, TheColourBlindPaletteMarksAPriceYouCannotPayWithASignAsWellAsColour) {
    TempDataDir dir;
    GameHarness game(dir.Path());
    game.Start();
    BuildingSkillUI& panel = *CollectInScene<BuildingSkill>().front()->BuildingSkillUI;
    const Cost price{.Stone = 100};
    struct Case {
        bool palette;
        int stone;
        const char* label;
        glm::vec4 color;
    };
    // Each palette is tried with too little stone and with enough. Holding 40 of 100, both
    // palettes change the colour, but only the colour-blind one also puts a sign before the
    // number; holding 150, the two look alike.
    const Case cases[] = {{false, 40, "100", {1, 0, 0, 1}},
                          {false, 150, "100", {1, 1, 1, 1}},
                          {true, 40, "\xE2\x9A\xA0 100", kSafeCannotPayColor},
                          {true, 150, "100", {1, 1, 1, 1}}};
    for (const Case& c : cases) {
        PlayerOptions o;
        o.ColourBlindPalette = c.palette;
        // Set before the refresh, which is where the label and its colour are chosen.
        GameOptions::Current().Set(o);
        panel.RefreshCost(Cost{.Stone = c.stone}, price);
        EXPECT_EQ(panel.StoneText->Content(), c.label) << "palette " << c.palette << ", stone " << c.stone;
        EXPECT_EQ(panel.StoneText->Color(), c.color) << "palette " << c.palette << ", stone " << c.stone;
    }
}

TEST(OptionsTest, AWideWindowFitsTheInterfaceByItsHeightAndATallOneByItsWidth) {
    TempDataDir dir;
    GameHarness game(dir.Path());
    game.Start();
    const GameplayUI& hud = OnlyOne<GameplayUI>();
    UiSystem& ui = UiSystem::Current();
    // The harness starts with a tall screen; its size is kept so that the test can go back to it.
    const glm::vec2 tall = ui.ScreenSize();
    ui.SetScreenSize({1600.0f, 900.0f});
    game.Step(0.1);
    // A match of 1 scales by height alone: 900 pixels stand for 1920 canvas units, so the 1600
    // pixel width gives about 3413 units. A match of 0 scales by width.
    EXPECT_FLOAT_EQ(hud.Canvas->MatchWidthOrHeight(), 1.0f);
    EXPECT_NEAR(hud.Canvas->Size().y, 1920.0f, 1.0f) << "the HUD runs off a landscape window";
    ui.SetScreenSize(tall);
    game.Step(0.1);
    EXPECT_FLOAT_EQ(hud.Canvas->MatchWidthOrHeight(), 0.0f);
}
