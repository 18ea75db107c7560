#include "game/ui/InterfaceComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/CameraController.h"
#include "game/flow/LevelController.h"
#include "game/ui/BuildingConversionUI.h"
#include "game/ui/BuildingSkillUI.h"
#include "game/ui/CostUI.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/JoystickArea.h"
#include "game/ui/PlayerSkillLevelUI.h"
#include "game/ui/ResourceUI.h"
#include "game/ui/TargetIndicator.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

namespace {

void RegisterIcons() {
    std::vector<std::pair<std::string, UiIcon>> icons;
    for (std::size_t i = 0; i < kUiIconCount; ++i)
        icons.emplace_back(std::string(IconName(static_cast<UiIcon>(i))), static_cast<UiIcon>(i));
    ComponentRegistry::RegisterEnum<UiIcon>(std::move(icons));
}

void RegisterCamera() {
    using C = CameraController;
    ComponentRegistry::Register<C>("CameraController")
        .Field("SmoothTime", &C::SmoothTime)
        .Field("RotationSpeed", &C::RotationSpeed)
        .Field("Camera", &C::Camera)
        .Field("Skybox", &C::Skybox)
        .Field("SkyboxDefaultColor", &C::SkyboxDefaultColor)
        .Field("LevelController", &C::LevelController)
        .Field("SpawnManager", &C::SpawnManager);
    ComponentRegistry::Register<TargetIndicator>("TargetIndicator")
        .Field("RendererObject", &TargetIndicator::RendererObject);
}

void RegisterJoystick() {
    using J = VirtualJoystick;
    ComponentRegistry::Register<J>("VirtualJoystick")
        .Field("Radius", &J::Radius)
        .Field("DeadZone", &J::DeadZone)
        .Field("StickDeadZone", &J::StickDeadZone)
        .Field("FollowPress", &J::FollowPress)
        .Field("UseKeys", &J::UseKeys)
        .Field("UseGamepad", &J::UseGamepad);
    ComponentRegistry::Register<JoystickArea>("JoystickArea").Field("Joystick", &JoystickArea::Joystick);
}

template <class P>
void RegisterPopup(const char* name) {
    ComponentRegistry::Register<P>(name)
        .Field("ResourceText", static_cast<Text * P::*>(&P::ResourceText))
        .Field("CanvasGroup", static_cast<CanvasGroup * P::*>(&P::CanvasGroup))
        .Field("RectTransform", static_cast<RectTransform * P::*>(&P::RectTransform));
}

void RegisterHud() {
    using G = GameplayUI;
    ComponentRegistry::Register<G>("GameplayUI")
        .Field("Canvas", &G::Canvas)
        .Field("ResourcesPanel", &G::ResourcesPanel)
        .Field("DungeonResourcesPanel", &G::DungeonResourcesPanel)
        .Field("DungeonKeyPanel", &G::DungeonKeyPanel)
        .Field("DungeonGoldResourcePanel", &G::DungeonGoldResourcePanel)
        .Field("GoldDungeonText", &G::GoldDungeonText)
        .Field("KeyDungeonText", &G::KeyDungeonText)
        .Field("GoldDungeonGoldText", &G::GoldDungeonGoldText)
        .Field("DungeonMobCountCanvasGroup", &G::DungeonMobCountCanvasGroup)
        .Field("DungeonMobCountText", &G::DungeonMobCountText)
        .Field("DungeonWaveInfoText", &G::DungeonWaveInfoText)
        .Field("GoldText", &G::GoldText)
        .Field("WoodText", &G::WoodText)
        .Field("StoneText", &G::StoneText)
        .Field("GoldImage", &G::GoldImage)
        .Field("WoodImage", &G::WoodImage)
        .Field("StoneImage", &G::StoneImage)
        .Field("KeyRectTransform", &G::KeyRectTransform)
        .Field("KeyText", &G::KeyText)
        .Field("CameraController", &G::CameraController)
        .Field("SpawnManager", &G::SpawnManager)
        .Field("WoodUIPrefab", &G::WoodUIPrefab)
        .Field("StoneUIPrefab", &G::StoneUIPrefab)
        .Field("GoldUIPrefab", &G::GoldUIPrefab)
        .Field("SkillLevelUIPrefab", &G::SkillLevelUIPrefab)
        .Field("DamageIndicatorPrefab", &G::DamageIndicatorPrefab)
        .Field("SettingsButton", &G::SettingsButton)
        .Field("PlayerSkillLevelButton", &G::PlayerSkillLevelButton)
        .Field("JoystickBackground", &G::JoystickBackground)
        .Field("JoystickHandle", &G::JoystickHandle)
        .Field("Joystick", &G::Joystick);
    RegisterPopup<WoodUI>("WoodUI");
    RegisterPopup<StoneUI>("StoneUI");
    RegisterPopup<GoldUI>("GoldUI");
    using S = PlayerSkillLevelUI;
    ComponentRegistry::Register<S>("PlayerSkillLevelUI")
        .Field("ShownImage", &S::ShownImage)
        .Field("AmountText", &S::AmountText)
        .Field("CanvasGroup", &S::CanvasGroup)
        .Field("AxeSprite", &S::AxeSprite)
        .Field("PickaxeSprite", &S::PickaxeSprite)
        .Field("StrengthSprite", &S::StrengthSprite)
        .Field("AgilitySprite", &S::AgilitySprite)
        .Field("PowerSprite", &S::PowerSprite);
}

template <class P>
TypeRegistration<P> RegisterPanel(const char* name) {
    return ComponentRegistry::Register<P>(name)
        .Field("Canvas", static_cast<Canvas * P::*>(&P::Canvas))
        .Field("CanvasGroup", static_cast<CanvasGroup * P::*>(&P::CanvasGroup))
        .Field("CanvasContentTop", static_cast<GameObject * P::*>(&P::CanvasContentTop))
        .Field("CanvasContentBottom", static_cast<GameObject * P::*>(&P::CanvasContentBottom))
        .Field("CanvasContentTopRectTransform", static_cast<RectTransform * P::*>(&P::CanvasContentTopRectTransform))
        .Field("CanvasContentBottomRectTransform",
               static_cast<RectTransform * P::*>(&P::CanvasContentBottomRectTransform))
        .Field("RewardedButton", static_cast<Button * P::*>(&P::RewardedButton));
}

void RegisterPanels() {
    using S = BuildingSkillUI;
    RegisterPanel<S>("BuildingSkillUI")
        .Field("WoodText", &S::WoodText)
        .Field("StoneText", &S::StoneText)
        .Field("GoldText", &S::GoldText)
        .Field("WoodRectTransform", &S::WoodRectTransform)
        .Field("StoneRectTransform", &S::StoneRectTransform)
        .Field("GoldRectTransform", &S::GoldRectTransform)
        .Field("TitleText", &S::TitleText)
        .Field("AdText", &S::AdText)
        .Field("ResourceImage", &S::ResourceImage)
        .Field("GoldSprite", &S::GoldSprite)
        .Field("WoodSprite", &S::WoodSprite)
        .Field("StoneSprite", &S::StoneSprite)
        .Field("CostParent", &S::CostParent)
        .Field("WoodToGoldParent", &S::WoodToGoldParent)
        .Field("StoneToGoldParent", &S::StoneToGoldParent)
        .Field("BuyButton", &S::BuyButton);
    using V = BuildingConversionUI;
    RegisterPanel<V>("BuildingConversionUI")
        .Field("Offer1", &V::Offer1)
        .Field("Offer2", &V::Offer2)
        .Field("Offer1RectTransform", &V::Offer1RectTransform)
        .Field("Offer1Button", &V::Offer1Button)
        .Field("Offer2Button", &V::Offer2Button)
        .Field("Offer1InputText", &V::Offer1InputText)
        .Field("Offer1OutputText", &V::Offer1OutputText)
        .Field("Offer2InputText", &V::Offer2InputText)
        .Field("Offer2OutputText", &V::Offer2OutputText)
        .Field("Offer1InputImage", &V::Offer1InputImage)
        .Field("Offer2InputImage", &V::Offer2InputImage)
        .Field("WoodIconSprite", &V::WoodIconSprite)
        .Field("StoneIconSprite", &V::StoneIconSprite)
        .Field("ProgressParent", &V::ProgressParent)
        .Field("FillRectTransform", &V::FillRectTransform)
        .Field("ProgressText", &V::ProgressText)
        .Field("AdText", &V::AdText);
    using C = CostUI;
    ComponentRegistry::Register<C>("CostUI")
        .Field("WoodText", &C::WoodText)
        .Field("StoneText", &C::StoneText)
        .Field("GoldText", &C::GoldText)
        .Field("KeyText", &C::KeyText)
        .Field("WoodRectTransform", &C::WoodRectTransform)
        .Field("StoneRectTransform", &C::StoneRectTransform)
        .Field("GoldRectTransform", &C::GoldRectTransform)
        .Field("KeyRectTransform", &C::KeyRectTransform)
        .Field("Content", &C::Content);
}

}  // namespace

void RegisterInterfaceComponents() {
    RegisterIcons();
    RegisterCamera();
    RegisterJoystick();
    RegisterHud();
    RegisterPanels();
}

}  // namespace tavrill
