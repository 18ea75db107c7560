/*
 * Describes the interface components to the component registry, giving each type a name and the
 * list of its members the registry should know. RegisterInterfaceComponents is the single entry
 * and runs one function per group of types. Types that share a set of members go through a
 * template helper, which registers the common ones and, where it returns the registration, lets
 * the caller chain the type's own. Members left off a list are filled by the component's own code
 * at run time.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/CameraController.h"
#include "game/flow/LevelController.h"
#include "game/ui/BuildingConversionUI.h"
#include "game/ui/BuildingSkillUI.h"
#include "game/ui/ChestProgressUI.h"
#include "game/ui/CollectStarUI.h"
#include "game/ui/CostUI.h"
#include "game/ui/DamageIndicatorUI.h"
#include "game/ui/EndGamePage.h"
#include "game/ui/ExperienceBarUI.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/HPBarComponent.h"
#include "game/ui/JoystickArea.h"
#include "game/ui/KeyUI.h"
#include "game/ui/PageNavigation.h"
#include "game/ui/PanelArranger.h"
#include "game/ui/PausePopup.h"
#include "game/ui/PiggyBankPopup.h"
#include "game/ui/PiggyBankUI.h"
#include "game/ui/PlayerSkillLevelPopup.h"
#include "game/ui/PlayerSkillLevelUI.h"
#include "game/ui/PopupController.h"
#include "game/ui/PowerUpUI.h"
#include "game/ui/RateUsPopup.h"
#include "game/ui/ResourceUI.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/TargetIndicator.h"
#include "game/ui/WaveBarUI.h"
#include "game/ui/WorldCanvas.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

namespace {

// Shared by popups with sound and vibration switches. P must declare every member listed under
// exactly these names, or the instantiation doesn't compile. The registration is returned so that
// the caller can go on adding members of its own type; a line added here reaches both PausePopup
// and SettingsPopup.
template <class P>
TypeRegistration<P> RegisterSwitches(const char* name) {
    return ComponentRegistry::Register<P>(name)
        .TAVRILL_FIELD(P, SoundToggleImage)
        .TAVRILL_FIELD(P, SoundToggleBgImage)
        .TAVRILL_FIELD(P, VibrationToggleImage)
        .TAVRILL_FIELD(P, VibrationToggleBgImage)
        .TAVRILL_FIELD(P, ToggleOnSprite)
        .TAVRILL_FIELD(P, ToggleOffSprite)
        .TAVRILL_FIELD(P, ToggleOnBackgroundSprite)
        .TAVRILL_FIELD(P, ToggleOffBackgroundSprite)
        .TAVRILL_FIELD(P, ToggleOnColor)
        .TAVRILL_FIELD(P, ToggleOffColor)
        .TAVRILL_FIELD(P, SoundToggleRectTransform)
        .TAVRILL_FIELD(P, VibrationToggleRectTransform)
        .TAVRILL_FIELD(P, CloseButton)
        .TAVRILL_FIELD(P, SoundButton)
        .TAVRILL_FIELD(P, VibrationButton);
}

// The one-letter aliases keep the field lines short and are local to each function. The same
// letter stands for another type elsewhere: S is SettingsPopup here and CollectStarUI in
// RegisterPages, so a line copied between functions needs its alias checked.
void RegisterPopups() {
    using C = PopupController;
    // Several members carry the same name as a type, RateUsPopup for one. The macro gets the
    // owning type first, so its second argument means the member of PopupController and not the
    // class.
    ComponentRegistry::Register<C>("PopupController")
        .TAVRILL_FIELD(C, PopupCanvas)
        .TAVRILL_FIELD(C, DarkImage)
        .TAVRILL_FIELD(C, RateUsPopup)
        .TAVRILL_FIELD(C, SettingsPopup)
        .TAVRILL_FIELD(C, PausePopup)
        .TAVRILL_FIELD(C, PlayerSkillLevelPopup)
        .TAVRILL_FIELD(C, PiggyBankPopup);
    // HomeButton and OptionsButton belong to this popup alone, so they are chained here and not in
    // the helper, which would demand them of SettingsPopup too.
    RegisterSwitches<PausePopup>("PausePopup")
        .TAVRILL_FIELD(PausePopup, HomeButton)
        .TAVRILL_FIELD(PausePopup, OptionsButton);
    using S = SettingsPopup;
    // The chained members start where the shared switches, close button included, end; listing one
    // of those again would register it twice for this type.
    RegisterSwitches<S>("SettingsPopup")
        .TAVRILL_FIELD(S, CanvasGroup)
        .TAVRILL_FIELD(S, DevButton)
        .TAVRILL_FIELD(S, InputField)
        .TAVRILL_FIELD(S, InputFieldText)
        .TAVRILL_FIELD(S, InputFieldPlaceholder)
        .TAVRILL_FIELD(S, LevelChangeParent)
        .TAVRILL_FIELD(S, AbGroupText)
        .TAVRILL_FIELD(S, NicknameText);
    // A star is a component of its own, with its id, image and button, registered apart from the
    // popup that uses the stars.
    ComponentRegistry::Register<RateUsStarBehaviour>("RateUsStarBehaviour")
        .TAVRILL_FIELD(RateUsStarBehaviour, StarId)
        .TAVRILL_FIELD(RateUsStarBehaviour, StarImage)
        .TAVRILL_FIELD(RateUsStarBehaviour, StarButton);
    // Close handling differs from the other popups: the button is LaterButton, and OpenPage
    // answers this popup through OnLaterButtonClicked.
    ComponentRegistry::Register<RateUsPopup>("RateUsPopup")
        .TAVRILL_FIELD(RateUsPopup, _rateUsStars)
        .TAVRILL_FIELD(RateUsPopup, _rateButton)
        .TAVRILL_FIELD(RateUsPopup, LaterButton);
    using K = PlayerSkillLevelPopup;
    // Members are named exactly as the class declares them, StrenghtLevelText included; renaming
    // one side alone stops the build.
    ComponentRegistry::Register<K>("PlayerSkillLevelPopup")
        .TAVRILL_FIELD(K, AxeLevelText)
        .TAVRILL_FIELD(K, PickaxeLevelText)
        .TAVRILL_FIELD(K, StrenghtLevelText)
        .TAVRILL_FIELD(K, AgilityLevelText)
        .TAVRILL_FIELD(K, PowerLevelText)
        .TAVRILL_FIELD(K, CanvasGroup)
        .TAVRILL_FIELD(K, CloseButton);
    using B = PiggyBankPopup;
    ComponentRegistry::Register<B>("PiggyBankPopup")
        .TAVRILL_FIELD(B, GoldText)
        .TAVRILL_FIELD(B, GoldFillImage)
        .TAVRILL_FIELD(B, ClaimButton)
        .TAVRILL_FIELD(B, ClaimButtonText)
        .TAVRILL_FIELD(B, ButtonAdContainer)
        .TAVRILL_FIELD(B, CloseButton)
        .TAVRILL_FIELD(B, _warningText)
        .TAVRILL_FIELD(B, _warningTextRectTransform);
    // Registered by name only: its selection and stick state are built up while it runs, so there
    // is nothing to list.
    ComponentRegistry::Register<PageNavigation>("PageNavigation");
    ComponentRegistry::Register<TargetIndicator>("TargetIndicator").TAVRILL_FIELD(TargetIndicator, RendererObject);
    // Joystick may stay unset, since JoystickArea::Awake then looks for one on its own object.
    // SizeScale is not listed and so starts at its default of 1.
    ComponentRegistry::Register<JoystickArea>("JoystickArea").TAVRILL_FIELD(JoystickArea, Joystick);
    ComponentRegistry::Register<PanelArranger>("PanelArranger")
        .TAVRILL_FIELD(PanelArranger, GameplayUI)
        .TAVRILL_FIELD(PanelArranger, KeepClear);
}

// Shared by the star chest and the level chest, which differ only in what they chain after it.
// Both must keep these member names, since the template is instantiated for each.
template <class C>
TypeRegistration<C> RegisterChest(const char* name) {
    return ComponentRegistry::Register<C>(name)
        .TAVRILL_FIELD(C, FillBarParent)
        .TAVRILL_FIELD(C, FillBar)
        .TAVRILL_FIELD(C, CountText)
        .TAVRILL_FIELD(C, OpenText)
        .TAVRILL_FIELD(C, BackgroundImage)
        .TAVRILL_FIELD(C, BackgroundFilledSprite)
        .TAVRILL_FIELD(C, BackgroundNotFilledSprite)
        .TAVRILL_FIELD(C, FilledColor)
        .TAVRILL_FIELD(C, NotFilledColor);
}

// The end-of-level and level-up pages registered here are those that OpenPage and PageNavigation
// search the scene for.
void RegisterPages() {
    using U = PowerUpUI;
    // The three cards are flat, numbered members and not an array, so a fourth card needs a new
    // line in each numbered group here as well as new members in the class.
    ComponentRegistry::Register<U>("PowerUpUI")
        .TAVRILL_FIELD(U, CanvasGroup)
        .TAVRILL_FIELD(U, SliderRectTransform1)
        .TAVRILL_FIELD(U, SliderRectTransform2)
        .TAVRILL_FIELD(U, SliderRectTransform3)
        .TAVRILL_FIELD(U, PowerUpImage1)
        .TAVRILL_FIELD(U, PowerUpImage2)
        .TAVRILL_FIELD(U, PowerUpImage3)
        .TAVRILL_FIELD(U, PowerUpTitle1)
        .TAVRILL_FIELD(U, PowerUpTitle2)
        .TAVRILL_FIELD(U, PowerUpTitle3)
        .TAVRILL_FIELD(U, PowerUpDescription1)
        .TAVRILL_FIELD(U, PowerUpDescription2)
        .TAVRILL_FIELD(U, PowerUpDescription3)
        .TAVRILL_FIELD(U, PowerUpButton1)
        .TAVRILL_FIELD(U, PowerUpButton2)
        .TAVRILL_FIELD(U, PowerUpButton3)
        .TAVRILL_FIELD(U, RibbonText);
    using X = ExperienceBarUI;
    ComponentRegistry::Register<X>("ExperienceBarUI")
        .TAVRILL_FIELD(X, LevelText)
        .TAVRILL_FIELD(X, FillRectTransform)
        .TAVRILL_FIELD(X, FillParentRectTransform)
        .TAVRILL_FIELD(X, CanvasGroup);
    // CollectStarUI is here a member of StarChestUI; the class of that name gets its own
    // registration below.
    RegisterChest<StarChestUI>("StarChestUI")
        .TAVRILL_FIELD(StarChestUI, StarChestButton)
        .TAVRILL_FIELD(StarChestUI, CollectStarUI);
    // The level chest adds only its button to the shared chest members.
    RegisterChest<LevelChestUI>("LevelChestUI").TAVRILL_FIELD(LevelChestUI, LevelChestButton);
    using S = CollectStarUI;
    ComponentRegistry::Register<S>("CollectStarUI")
        .TAVRILL_FIELD(S, _targetTransform)
        .TAVRILL_FIELD(S, _collectStarContainer)
        .TAVRILL_FIELD(S, _starTransforms)
        .TAVRILL_FIELD(S, _starText)
        .TAVRILL_FIELD(S, _fillImageRectTransform);
    // This is the on-screen piggy bank, a separate type from the PiggyBankPopup registered in
    // RegisterPopups; both have a GoldText, which doesn't clash because members are listed per
    // type.
    ComponentRegistry::Register<PiggyBankUI>("PiggyBankUI")
        .TAVRILL_FIELD(PiggyBankUI, Canvas)
        .TAVRILL_FIELD(PiggyBankUI, CanvasGroup)
        .TAVRILL_FIELD(PiggyBankUI, GoldText)
        .TAVRILL_FIELD(PiggyBankUI, GoldRectTransform);
    using E = EndGamePage;
    // Covers both outcomes: one page type serves a win and a loss, told apart at run time by Won.
    ComponentRegistry::Register<E>("EndGamePage")
        .TAVRILL_FIELD(E, Canvas)
        .TAVRILL_FIELD(E, CanvasGroup)
        .TAVRILL_FIELD(E, TxtTitle)
        .TAVRILL_FIELD(E, TxtGold)
        .TAVRILL_FIELD(E, TxtKey)
        .TAVRILL_FIELD(E, KeyImage)
        .TAVRILL_FIELD(E, GoldParent)
        .TAVRILL_FIELD(E, KeyParent)
        .TAVRILL_FIELD(E, ReplayButton)
        .TAVRILL_FIELD(E, ReplayButtonText);
}

// Despite the similar name this has nothing to do with RegisterPopups: it serves WoodUI, StoneUI
// and GoldUI. It returns nothing, so a type that needs further members can't chain them and would
// need the helper to return its registration, as RegisterPanel does.
template <class P>
void RegisterPopup(const char* name) {
    ComponentRegistry::Register<P>(name)
        .TAVRILL_FIELD(P, ResourceText)
        .TAVRILL_FIELD(P, CanvasGroup)
        .TAVRILL_FIELD(P, RectTransform);
}

void RegisterHud() {
    using G = GameplayUI;
    // The dungeon handlers of GameplayUI work on members from this list: the mob counter and its
    // canvas group, the wave text, the gold dungeon's text and panel, the resource panel and the
    // skill button. They test each one for null, so a layout may leave some out. SpawnManager
    // matters to them too, because the counter reads 0 without it.
    ComponentRegistry::Register<G>("GameplayUI")
        .TAVRILL_FIELD(G, Canvas)
        .TAVRILL_FIELD(G, ResourcesPanel)
        .TAVRILL_FIELD(G, DungeonResourcesPanel)
        .TAVRILL_FIELD(G, DungeonKeyPanel)
        .TAVRILL_FIELD(G, DungeonGoldResourcePanel)
        .TAVRILL_FIELD(G, GoldDungeonText)
        .TAVRILL_FIELD(G, KeyDungeonText)
        .TAVRILL_FIELD(G, GoldDungeonGoldText)
        .TAVRILL_FIELD(G, DungeonMobCountCanvasGroup)
        .TAVRILL_FIELD(G, DungeonMobCountText)
        .TAVRILL_FIELD(G, DungeonWaveInfoText)
        .TAVRILL_FIELD(G, GoldText)
        .TAVRILL_FIELD(G, WoodText)
        .TAVRILL_FIELD(G, StoneText)
        .TAVRILL_FIELD(G, GoldImage)
        .TAVRILL_FIELD(G, WoodImage)
        .TAVRILL_FIELD(G, StoneImage)
        .TAVRILL_FIELD(G, KeyRectTransform)
        .TAVRILL_FIELD(G, KeyText)
        .TAVRILL_FIELD(G, CameraController)
        .TAVRILL_FIELD(G, SpawnManager)
        .TAVRILL_FIELD(G, WoodUIPrefab)
        .TAVRILL_FIELD(G, StoneUIPrefab)
        .TAVRILL_FIELD(G, GoldUIPrefab)
        .TAVRILL_FIELD(G, SkillLevelUIPrefab)
        .TAVRILL_FIELD(G, DamageIndicatorPrefab)
        .TAVRILL_FIELD(G, SettingsButton)
        .TAVRILL_FIELD(G, PlayerSkillLevelButton)
        .TAVRILL_FIELD(G, JoystickBackground)
        .TAVRILL_FIELD(G, JoystickHandle)
        .TAVRILL_FIELD(G, Joystick);
    // Three types with one shape, each registered under its own name, so that they stay distinct
    // to the registry although their member lists are equal.
    RegisterPopup<WoodUI>("WoodUI");
    RegisterPopup<StoneUI>("StoneUI");
    RegisterPopup<GoldUI>("GoldUI");
    using S = PlayerSkillLevelUI;
    // One image and five sprites: the sprites are the choices for what ShownImage displays, so a
    // new skill needs another sprite line here.
    ComponentRegistry::Register<S>("PlayerSkillLevelUI")
        .TAVRILL_FIELD(S, ShownImage)
        .TAVRILL_FIELD(S, AmountText)
        .TAVRILL_FIELD(S, CanvasGroup)
        .TAVRILL_FIELD(S, AxeSprite)
        .TAVRILL_FIELD(S, PickaxeSprite)
        .TAVRILL_FIELD(S, StrengthSprite)
        .TAVRILL_FIELD(S, AgilitySprite)
        .TAVRILL_FIELD(S, PowerSprite);
    // Only the object references are listed. The completed dungeons, start position and level
    // references of KeyUI are private state that its event handlers and Awake fill in.
    ComponentRegistry::Register<KeyUI>("KeyUI")
        .TAVRILL_FIELD(KeyUI, KeyText)
        .TAVRILL_FIELD(KeyUI, KeyTransform)
        .TAVRILL_FIELD(KeyUI, KeyCanvasGroup)
        .TAVRILL_FIELD(KeyUI, TargetTransform);
    ComponentRegistry::Register<WaveBarUI>("WaveBarUI")
        .TAVRILL_FIELD(WaveBarUI, CanvasGroup)
        .TAVRILL_FIELD(WaveBarUI, LevelText)
        .TAVRILL_FIELD(WaveBarUI, FillRectTransform)
        .TAVRILL_FIELD(WaveBarUI, FillParentRectTransform);
}

// Common part of the two building panels, with canvas, content halves and rewarded button. It
// returns the registration, so each panel chains the members it doesn't share; CostUI has none of
// these and is registered directly.
template <class P>
TypeRegistration<P> RegisterPanel(const char* name) {
    return ComponentRegistry::Register<P>(name)
        .TAVRILL_FIELD(P, Canvas)
        .TAVRILL_FIELD(P, CanvasGroup)
        .TAVRILL_FIELD(P, CanvasContentTop)
        .TAVRILL_FIELD(P, CanvasContentBottom)
        .TAVRILL_FIELD(P, CanvasContentTopRectTransform)
        .TAVRILL_FIELD(P, CanvasContentBottomRectTransform)
        .TAVRILL_FIELD(P, RewardedButton);
}

// Both panels have an AdText, yet it is chained in each and is not part of RegisterPanel; moving
// it there means removing both lines here.
void RegisterPanels() {
    using S = BuildingSkillUI;
    RegisterPanel<S>("BuildingSkillUI")
        .TAVRILL_FIELD(S, WoodText)
        .TAVRILL_FIELD(S, StoneText)
        .TAVRILL_FIELD(S, GoldText)
        .TAVRILL_FIELD(S, WoodRectTransform)
        .TAVRILL_FIELD(S, StoneRectTransform)
        .TAVRILL_FIELD(S, GoldRectTransform)
        .TAVRILL_FIELD(S, TitleText)
        .TAVRILL_FIELD(S, AdText)
        .TAVRILL_FIELD(S, ResourceImage)
        .TAVRILL_FIELD(S, GoldSprite)
        .TAVRILL_FIELD(S, WoodSprite)
        .TAVRILL_FIELD(S, StoneSprite)
        .TAVRILL_FIELD(S, CostParent)
        .TAVRILL_FIELD(S, WoodToGoldParent)
        .TAVRILL_FIELD(S, StoneToGoldParent)
        .TAVRILL_FIELD(S, BuyButton);
    using V = BuildingConversionUI;
    // The offers are flat, numbered members, but the two sets are not alike: only the first has a
    // RectTransform line, so they can't be treated as copies of each other.
    RegisterPanel<V>("BuildingConversionUI")
        .TAVRILL_FIELD(V, Offer1)
        .TAVRILL_FIELD(V, Offer2)
        .TAVRILL_FIELD(V, Offer1RectTransform)
        .TAVRILL_FIELD(V, Offer1Button)
        .TAVRILL_FIELD(V, Offer2Button)
        .TAVRILL_FIELD(V, Offer1InputText)
        .TAVRILL_FIELD(V, Offer1OutputText)
        .TAVRILL_FIELD(V, Offer2InputText)
        .TAVRILL_FIELD(V, Offer2OutputText)
        .TAVRILL_FIELD(V, Offer1InputImage)
        .TAVRILL_FIELD(V, Offer2InputImage)
        .TAVRILL_FIELD(V, WoodIconSprite)
        .TAVRILL_FIELD(V, StoneIconSprite)
        .TAVRILL_FIELD(V, ProgressParent)
        .TAVRILL_FIELD(V, FillRectTransform)
        .TAVRILL_FIELD(V, ProgressText)
        .TAVRILL_FIELD(V, RateText)
        .TAVRILL_FIELD(V, AdText);
    using C = CostUI;
    // Each of wood, stone, gold and key has a text and a RectTransform; the two groups should be
    // extended together.
    ComponentRegistry::Register<C>("CostUI")
        .TAVRILL_FIELD(C, WoodText)
        .TAVRILL_FIELD(C, StoneText)
        .TAVRILL_FIELD(C, GoldText)
        .TAVRILL_FIELD(C, KeyText)
        .TAVRILL_FIELD(C, WoodRectTransform)
        .TAVRILL_FIELD(C, StoneRectTransform)
        .TAVRILL_FIELD(C, GoldRectTransform)
        .TAVRILL_FIELD(C, KeyRectTransform)
        .TAVRILL_FIELD(C, Content);
}

void RegisterWorldBars() {
    using W = WorldCanvas;
    // Holds two bar prefabs, one for the player and one for the others, which matches the two
    // kinds of bar HPBarComponent tells apart.
    ComponentRegistry::Register<W>("WorldCanvas")
        .TAVRILL_FIELD(W, CameraController)
        .TAVRILL_FIELD(W, PlayerSpawnManager)
        .TAVRILL_FIELD(W, Canvas)
        .TAVRILL_FIELD(W, HPBarPlayerPrefab)
        .TAVRILL_FIELD(W, HPBarPrefab);
    using H = HPBarComponent;
    // Player, Owner and CameraController are public too but are left out, because InitHPComponent
    // sets them for each character. HealthText must stay empty in a mob's template: its presence
    // alone makes the component treat itself as the hero's bar, with the wider fill and the
    // number.
    ComponentRegistry::Register<H>("HPBarComponent")
        .TAVRILL_FIELD(H, ProgressBar)
        .TAVRILL_FIELD(H, BackgroundImage)
        .TAVRILL_FIELD(H, HealthText)
        .TAVRILL_FIELD(H, BackgroundColor)
        .TAVRILL_FIELD(H, FillRectTransform);
    using D = DamageIndicatorUI;
    ComponentRegistry::Register<D>("DamageIndicatorUI")
        .TAVRILL_FIELD(D, CanvasGroup)
        .TAVRILL_FIELD(D, CanvasContent)
        .TAVRILL_FIELD(D, DamageText);
}

}  // namespace

// No type appears in more than one of these groups, so each is registered once per call. A new
// component goes into the group it belongs to; a new group must be called from here, or its types
// stay unknown to the registry.
void RegisterInterfaceComponents() {
    RegisterPopups();
    RegisterPages();
    RegisterWorldBars();
    RegisterHud();
    RegisterPanels();
}

}  // namespace tavrill
