/*
 * Registers three enums, one struct and two components with the component registry, so that their
 * fields and values are known by name. The types nested in CreativeController come first, then the
 * controller itself, then PowerupUICreative. It only describes types: no component is created and
 * no setting is read or changed here.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/creative/CreativeController.h"
#include "game/creative/PowerupUICreative.h"

namespace tavrill {

void RegisterCreativeComponents() {
    using C = CreativeController;
    // Each pair ties a text to one enum value. The text is written out by hand, so renaming a
    // value in the class does not change it, and a value added to the enum needs its own pair to
    // be known by text.
    ComponentRegistry::RegisterEnum<C::GradientMode>(
        {{"Linear", C::GradientMode::Linear}, {"Radial", C::GradientMode::Radial}});
    ComponentRegistry::RegisterEnum<C::TextureWrapMode>(
        {{"Clamp", C::TextureWrapMode::Clamp}, {"Repeat", C::TextureWrapMode::Repeat}});
    ComponentRegistry::RegisterEnum<C::TextureFilterMode>(
        {{"Point", C::TextureFilterMode::Point}, {"Bilinear", C::TextureFilterMode::Bilinear}});
    // PlayerOptions is a struct nested in the controller, not a component, so it goes through
    // RegisterStruct. The lower-case name is the member's own spelling.
    ComponentRegistry::RegisterStruct<C::PlayerOptions>("PlayerOptions")
        .TAVRILL_FIELD(C::PlayerOptions, name)
        .TAVRILL_FIELD(C::PlayerOptions, PlayerPrefab);
    // One chain builds the whole entry: each TAVRILL_FIELD works on the result of the one before,
    // and the semicolon after CustomPlayerList ends it, so a new field goes in before that.
    // Spellings such as Strenght, GoldMultiplyer and EnableGetherUI are the class's member names;
    // changing one here alone breaks the match with the class. Switches and values are separate
    // entries, for example EnableStartResource next to GoldCount, WoodCount and StoneCount, and
    // nothing here checks one against the other.
    ComponentRegistry::Register<C>("CreativeController")
        .TAVRILL_FIELD(C, EnablePowerUp)
        .TAVRILL_FIELD(C, SelectedPowerups)
        .TAVRILL_FIELD(C, EnableArrowOption)
        .TAVRILL_FIELD(C, RicochetCount)
        .TAVRILL_FIELD(C, BouncingCount)
        .TAVRILL_FIELD(C, HitCount)
        .TAVRILL_FIELD(C, DespawnOnFinish)
        .TAVRILL_FIELD(C, EnableCustomMobDespawn)
        .TAVRILL_FIELD(C, CustomMobDespawnTime)
        .TAVRILL_FIELD(C, EnableCustomEpisode)
        .TAVRILL_FIELD(C, CustomEpisodePrefab)
        .TAVRILL_FIELD(C, EnableCustomGoldDrop)
        .TAVRILL_FIELD(C, GoldMultiplyer)
        .TAVRILL_FIELD(C, EnableStartResource)
        .TAVRILL_FIELD(C, GoldCount)
        .TAVRILL_FIELD(C, WoodCount)
        .TAVRILL_FIELD(C, StoneCount)
        .TAVRILL_FIELD(C, EnableCustomCameraFollow)
        .TAVRILL_FIELD(C, SmoothTime)
        .TAVRILL_FIELD(C, RotationSpeed)
        .TAVRILL_FIELD(C, EnableJoystick)
        .TAVRILL_FIELD(C, EnablePowerupPopup)
        .TAVRILL_FIELD(C, EnableSinglePowerupPopup)
        .TAVRILL_FIELD(C, EnableLevelProgressbar)
        .TAVRILL_FIELD(C, EnableResources)
        .TAVRILL_FIELD(C, EnableBuildingUI)
        .TAVRILL_FIELD(C, EnableGetherUI)
        .TAVRILL_FIELD(C, EnableConsumeUI)
        .TAVRILL_FIELD(C, EnableMobHealthBars)
        .TAVRILL_FIELD(C, EnablePlayerHealthBar)
        .TAVRILL_FIELD(C, EnableSettingsButton)
        .TAVRILL_FIELD(C, EnableResourceGetherItemLevelPanel)
        .TAVRILL_FIELD(C, EnableSkillGainUI)
        .TAVRILL_FIELD(C, EnableSkyboxColor)
        .TAVRILL_FIELD(C, SelectedGradientMode)
        .TAVRILL_FIELD(C, WrapMode)
        .TAVRILL_FIELD(C, FilterMode)
        .TAVRILL_FIELD(C, EnableCustomSkillOptions)
        .TAVRILL_FIELD(C, Strenght)
        .TAVRILL_FIELD(C, Power)
        .TAVRILL_FIELD(C, Agility)
        .TAVRILL_FIELD(C, WoodCuttingLevel)
        .TAVRILL_FIELD(C, StoneMiningLevel)
        .TAVRILL_FIELD(C, EnableCustomHitCount)
        .TAVRILL_FIELD(C, TreeHitCount)
        .TAVRILL_FIELD(C, StoneHitCount)
        .TAVRILL_FIELD(C, GoldHitCount)
        .TAVRILL_FIELD(C, EnablePlayerArrowSpeed)
        .TAVRILL_FIELD(C, PlayerArrowSpeed)
        .TAVRILL_FIELD(C, EnableMobAttackSpeed)
        .TAVRILL_FIELD(C, MobDirectAttackSpeed)
        .TAVRILL_FIELD(C, EnableMobTrajectoryAttackSpeed)
        .TAVRILL_FIELD(C, MobTrajectoryAttackSpeed)
        .TAVRILL_FIELD(C, EnablePlayerArrowLifespan)
        .TAVRILL_FIELD(C, PlayerArrowLifespan)
        .TAVRILL_FIELD(C, EnableMobAttackLifespan)
        .TAVRILL_FIELD(C, MobAttackLifespan)
        .TAVRILL_FIELD(C, EnableMobTrajectoryAttackLifespan)
        .TAVRILL_FIELD(C, MobTrajectoryAttackLifespan)
        .TAVRILL_FIELD(C, EnableEndGamePageDelay)
        .TAVRILL_FIELD(C, EndGamePageDelay)
        .TAVRILL_FIELD(C, EnableCustomColors)
        .TAVRILL_FIELD(C, BlueColor)
        .TAVRILL_FIELD(C, RedColor)
        .TAVRILL_FIELD(C, EnableCustomScale)
        .TAVRILL_FIELD(C, PlayerScaleMultiplyer)
        .TAVRILL_FIELD(C, MobScaleMultiplyer)
        .TAVRILL_FIELD(C, EnableSharkAnimation)
        .TAVRILL_FIELD(C, SharkAnimationMirrored)
        .TAVRILL_FIELD(C, EnableCustomPlayerPrefab)
        .TAVRILL_FIELD(C, CustomPlayerIndex)
        .TAVRILL_FIELD(C, CustomPlayerList);
    using U = PowerupUICreative;
    // A separate chain, because PowerupUICreative is a component of its own. CanvasGroup and
    // PowerupRectCanvasGroup are two different fields, so both have to stay listed.
    ComponentRegistry::Register<U>("PowerupUICreative")
        .TAVRILL_FIELD(U, ScaleAnimationTime)
        .TAVRILL_FIELD(U, GoUpAnimationTime)
        .TAVRILL_FIELD(U, FromSizeDelta)
        .TAVRILL_FIELD(U, CanvasGroup)
        .TAVRILL_FIELD(U, PowerupTitle)
        .TAVRILL_FIELD(U, PowerupImage)
        .TAVRILL_FIELD(U, PowerupRect)
        .TAVRILL_FIELD(U, PowerupRectCanvasGroup);
}

}  // namespace tavrill
