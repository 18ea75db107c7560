/*
 * Declares a block of recording settings in which most options pair an Enable flag with the values
 * it guards. Other code does not need to know the flags: it calls a query, which combines IsActive
 * with the matching flag and then delivers the value. Two patterns exist, Show queries that fall
 * back to true when the block is off, and value queries that fall back to false. The private SetIf
 * template is the shared gate behind many of the value queries. Some fields are also read directly
 * by other classes, which then have to repeat the IsActive test.
 */
#pragma once
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class GameObject;
class GameResources;
class UserController;

// A colour ramp with keys at positions 0..1 (the background gradient).
struct ColorGradient {
    // Pairs of position and colour in ascending position; Evaluate relies on that order and does
    // not sort.
    std::vector<std::pair<float, glm::vec4>> Keys;
    glm::vec4 Evaluate(float t) const;
};

// Switches for recording advertising videos. The block is forced off when it
// is created, so in normal play every query gives the game's normal answer.
class CreativeController : public Component {
public:
    enum class GradientMode { Linear = 0, Radial = 1 };
    enum class TextureWrapMode { Clamp = 0, Repeat = 1 };
    enum class TextureFilterMode { Point = 0, Bilinear = 1 };
    struct PlayerOptions {
        std::string name;
        ObjectRef<GameObject> PlayerPrefab;
    };

    // Filled by the first Awake and empty until then, so readers test it before use.
    static inline ObjectRef<CreativeController> Instance;

    // Master switch for the queries below. Awake clears it, so a value set before that call is
    // lost.
    bool IsActive = false;
    bool EnablePowerUp = false;
    // PowerupUICreative takes the first entry and ignores the rest; an empty list makes it pick at
    // random instead.
    std::vector<PowerUpType> SelectedPowerups;
    // One flag guards the three counts below, which SetMaxPowerupCounts hands out together.
    bool EnableArrowOption = false;
    int RicochetCount = 3;
    int BouncingCount = 3;
    int HitCount = 1;
    // This is switch and value in one: DespawnArrowOnFinish combines it directly with IsActive.
    bool DespawnOnFinish = false;
    // Applied once, in Start, by writing the static GameResources::DespawnTime. Changing the pair
    // afterwards has no effect from this class.
    bool EnableCustomMobDespawn = false;
    float CustomMobDespawnTime = 1.0f;
    bool EnableCustomEpisode = false;
    ObjectRef<GameObject> CustomEpisodePrefab;
    bool EnableCustomGoldDrop = false;
    int GoldMultiplyer = 1;
    bool EnableStartResource = false;
    int GoldCount = 0;
    int WoodCount = 0;
    int StoneCount = 0;
    // No query in this class covers the camera values, so code that reads them has to test
    // IsActive itself.
    bool EnableCustomCameraFollow = false;
    float SmoothTime = 0.25f;
    float RotationSpeed = 1.0f;
    // The interface flags start as true, so turning IsActive on hides nothing until one of them is
    // cleared.
    bool EnableJoystick = true;
    bool EnablePowerupPopup = true;
    bool EnableSinglePowerupPopup = true;
    bool EnableLevelProgressbar = true;
    bool EnableResources = true;
    bool EnableBuildingUI = true;
    bool EnableGetherUI = true;
    bool EnableConsumeUI = true;
    bool EnableMobHealthBars = true;
    bool EnablePlayerHealthBar = true;
    bool EnableSettingsButton = true;
    // This is the flag behind ShowPlayerSkillPopup, although the names differ.
    bool EnableResourceGetherItemLevelPanel = true;
    bool EnableSkillGainUI = true;
    bool EnableSkyboxColor = false;
    ColorGradient GradientColor;
    GradientMode SelectedGradientMode = GradientMode::Linear;
    TextureWrapMode WrapMode = TextureWrapMode::Clamp;
    TextureFilterMode FilterMode = TextureFilterMode::Bilinear;
    // CheckEnableCustomSkillOptions reports this switch but does not hand out the values; they are
    // read from the fields below.
    bool EnableCustomSkillOptions = false;
    int Strenght = 15;
    int Power = 10;
    int Agility = 1;
    int WoodCuttingLevel = 1;
    int StoneMiningLevel = 1;
    // One switch covers all three hit counts. BaseResource reads these fields itself, with the
    // same IsActive test, and copies the matching count into its MaxHitCount when it initialises.
    bool EnableCustomHitCount = false;
    int TreeHitCount = 10;
    int StoneHitCount = 10;
    int GoldHitCount = 10;
    bool EnablePlayerArrowSpeed = false;
    float PlayerArrowSpeed = 50.0f;
    bool EnableMobAttackSpeed = false;
    float MobDirectAttackSpeed = 10.0f;
    bool EnableMobTrajectoryAttackSpeed = false;
    float MobTrajectoryAttackSpeed = 10.0f;
    bool EnablePlayerArrowLifespan = false;
    float PlayerArrowLifespan = 5.0f;
    bool EnableMobAttackLifespan = false;
    float MobAttackLifespan = 5.0f;
    bool EnableMobTrajectoryAttackLifespan = false;
    float MobTrajectoryAttackLifespan = 5.0f;
    bool EnableEndGamePageDelay = false;
    float EndGamePageDelay = 0.0f;
    bool EnableCustomColors = false;
    glm::vec4 BlueColor{0, 0, 1, 1};
    glm::vec4 RedColor{1, 0, 0, 1};
    // One switch covers both multipliers, and 1 leaves a scale as it was. The caller's variable is
    // multiplied in place: 1.5 with a multiplier of 2 becomes 3, and a second call on the same
    // variable would make it 6.
    bool EnableCustomScale = false;
    float PlayerScaleMultiplyer = 1.0f;
    float MobScaleMultiplyer = 1.0f;
    bool EnableSharkAnimation = false;
    bool SharkAnimationMirrored = false;
    bool EnableCustomPlayerPrefab = false;
    // Zero-based position in CustomPlayerList, tested against the list size on each request for
    // the prefab.
    int CustomPlayerIndex = 0;
    std::vector<PlayerOptions> CustomPlayerList;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Interface queries: true means show.
    bool ShowJoystick() const { return !IsActive || EnableJoystick; }
    // With IsActive off the flag is not looked at and the answer is true; with it on, the flag
    // decides.
    bool ShowPowerupPopup() const { return !IsActive || EnablePowerupPopup; }
    // The exception among the Show queries: it answers false while the block is off, because the
    // single card belongs to recording and must not appear in normal play.
    bool ShowSinglePowerupPopup() const { return IsActive && EnableSinglePowerupPopup; }
    bool ShowLevelProgressbar() const { return !IsActive || EnableLevelProgressbar; }
    bool ShowResources() const { return !IsActive || EnableResources; }
    bool ShowBuildingUI() const { return !IsActive || EnableBuildingUI; }
    bool ShowGetherUI() const { return !IsActive || EnableGetherUI; }
    bool ShowConsumeUI() const { return !IsActive || EnableConsumeUI; }
    bool ShowMobHealthBars() const { return !IsActive || EnableMobHealthBars; }
    bool ShowPlayerHealthBar() const { return !IsActive || EnablePlayerHealthBar; }
    bool ShowSettingsButton() const { return !IsActive || EnableSettingsButton; }
    bool ShowPlayerSkillPopup() const { return !IsActive || EnableResourceGetherItemLevelPanel; }
    bool ShowSkillGainUI() const { return !IsActive || EnableSkillGainUI; }

    // Value queries: true with the configured value only when the block and its switch are on.
    bool GetGoldMultiplyer(int& multiplyer) const;
    bool GetCustomEpisode(GameObject*& customeEpisodePrefab) const;
    bool CheckEnableCustomSkillOptions() const { return IsActive && EnableCustomSkillOptions; }
    bool GetSelectedPowerUp(std::vector<PowerUpType>*& powerups);
    bool DespawnArrowOnFinish() const { return IsActive && DespawnOnFinish; }
    bool SetMaxPowerupCounts(int& ricochetCount, int& bouncingCount, int& hitCount) const;
    bool GetStartResource(int& goldCount, int& woodCount, int& stoneCount) const;
    bool GetBackgroundColor(const ColorGradient*& gradient, GradientMode& gradientMode, TextureFilterMode& filterMode,
                            TextureWrapMode& wrapMode) const;
    // The Set queries write the argument only on success, so a caller can pass in its normal value
    // and go on using it whatever the result.
    bool SetTreeHitCount(int& hitCount) const { return SetHitCount(hitCount, TreeHitCount); }
    bool SetStoneHitCount(int& hitCount) const { return SetHitCount(hitCount, StoneHitCount); }
    bool SetGoldHitCount(int& hitCount) const { return SetHitCount(hitCount, GoldHitCount); }
    bool SetPlayerArrowSpeed(float& speed) const { return SetIf(EnablePlayerArrowSpeed, speed, PlayerArrowSpeed); }
    bool SetMobDirectAttackSpeed(float& speed) const {
        return SetIf(EnableMobAttackSpeed, speed, MobDirectAttackSpeed);
    }
    bool SetMobTrajectoryAttackSpeed(float& speed) const {
        return SetIf(EnableMobTrajectoryAttackSpeed, speed, MobTrajectoryAttackSpeed);
    }
    bool SetPlayerArrowLifespan(float& lifespan) const {
        return SetIf(EnablePlayerArrowLifespan, lifespan, PlayerArrowLifespan);
    }
    bool SetMobAttackLifespan(float& lifespan) const {
        return SetIf(EnableMobAttackLifespan, lifespan, MobAttackLifespan);
    }
    bool SetMobTrajectoryAttackLifespan(float& lifespan) const {
        return SetIf(EnableMobTrajectoryAttackLifespan, lifespan, MobTrajectoryAttackLifespan);
    }
    bool GetEndGamePageDelay(float& delay) const;
    void MultipyPlayerScale(float& playerScale) const;
    void MultipyMobScale(float& mobScale) const;
    bool UseSharkAnimation(bool& mirrored) const;
    bool GetCustomPlayerPrefab(GameObject*& playerPrefab) const;

    // What the configuration editor enforces: named player options and a non-empty power-up list.
    void Validate();

private:
    bool SetHitCount(int& hitCount, int configured) const { return SetIf(EnableCustomHitCount, hitCount, configured); }
    // T is deduced from both out and configured, so their types must match exactly; an int
    // variable with a float setting does not compile. On refusal out is left untouched, which the
    // Get methods use to keep the neutral value they wrote beforehand.
    template <class T>
    bool SetIf(bool enabled, T& out, T configured) const {
        if (!IsActive || !enabled) return false;
        out = configured;
        return true;
    }
    ObjectRef<GameResources> _gameResources;
    ObjectRef<UserController> _userController;
};

}  // namespace tavrill
