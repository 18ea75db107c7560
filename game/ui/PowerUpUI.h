/*
 * Keeps one round of offers at a time: the three slot types, how many of them count and the hero
 * they are for. The public handlers start a round, from an event or by a direct call, and an
 * accepted slot tap ends it. Work on a single card goes through the private lookups, which turn a
 * slot number from 0 to 2 into one of the numbered references.
 */
#pragma once
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"
#include "game/flow/GameResources.h"

namespace tavrill {

class Button;
class CanvasGroup;
class CreativeController;
class Image;
class PlayerController;
class RectTransform;
class Text;

// The level-up page: stops the level and offers up to three power-ups the
// hero does not have yet on reels that drop into place; the tapped one is
// taken at once, then the page fades out and the level goes on.
class PowerUpUI : public Component {
public:
    // Raised with true just before the page opens and with false once it has closed. Static, so
    // listeners need no instance.
    static inline Event<bool> PauseLevel;
    static constexpr int kSlots = 3;
    static constexpr float kFadeTime = 0.25f;

    ObjectRef<tavrill::CanvasGroup> CanvasGroup;
    // The numbered references belong together by suffix: slot 0 uses those ending in 1, slot 2
    // those ending in 3.
    ObjectRef<RectTransform> SliderRectTransform1;
    ObjectRef<RectTransform> SliderRectTransform2;
    ObjectRef<RectTransform> SliderRectTransform3;
    ObjectRef<Image> PowerUpImage1;
    ObjectRef<Image> PowerUpImage2;
    ObjectRef<Image> PowerUpImage3;
    ObjectRef<Text> PowerUpTitle1;
    ObjectRef<Text> PowerUpTitle2;
    ObjectRef<Text> PowerUpTitle3;
    ObjectRef<Text> PowerUpDescription1;
    ObjectRef<Text> PowerUpDescription2;
    ObjectRef<Text> PowerUpDescription3;
    ObjectRef<Button> PowerUpButton1;
    ObjectRef<Button> PowerUpButton2;
    ObjectRef<Button> PowerUpButton3;
    ObjectRef<Text> RibbonText;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Only player and level are used.
    void OnPlayerLevelUp(PlayerController* player, int level, int levelPoint, int maxPoint);
    void OnPlayerButtonPressLevelUp(PlayerController* player);
    void OnPowerUp1Clicked() { OnSlotClicked(0); }
    void OnPowerUp2Clicked() { OnSlotClicked(1); }
    void OnPowerUp3Clicked() { OnSlotClicked(2); }

    // Fills the slots from what the hero lacks; the number of offers made (0 to 3).
    int SetRandomPowerUps(PlayerController* player);
    // Returns 3 in all cases, unlike the random version.
    int SetCreativePowerups(PlayerController* player, PowerUpType mustPowerup);
    void OpenPage();
    void StartSlideAnimation();

    bool IsOpen() const { return _isOpen; }
    int OfferCount() const { return _offerCount; }
    std::vector<PowerUpType> Offers() const;
    int PlayerLevel() const { return _playerLevel; }

private:
    void BuildPowerUpInfos();
    std::vector<PowerUpType> GetAvailablePowerUps() const;
    void ShowOffers();
    void OpenWithOffers(PlayerController* player, int offers);
    void OnSlotClicked(int slot);
    void ClosePage();
    void SetPageInput(bool accepts);
    RectTransform* Reel(int slot) const;
    Image* Icon(int slot) const;
    Text* Title(int slot) const;
    Text* Description(int slot) const;
    Button* SlotButton(int slot) const;

    std::map<PowerUpType, PowerUpInfo> _powerUpInfos;
    ObjectRef<GameResources> _gameResources;
    // Ricochet is only a start value; an entry counts when its slot is below _offerCount.
    PowerUpType _powerUp1 = PowerUpType::Ricochet;
    PowerUpType _powerUp2 = PowerUpType::Ricochet;
    PowerUpType _powerUp3 = PowerUpType::Ricochet;
    int _offerCount = 0;
    ObjectRef<PlayerController> _playerController;
    // As passed by the event; the ribbon shows it plus one.
    int _playerLevel = 0;
    // Set by the first accepted tap and cleared when the page opens again.
    bool _isPowerUpSelected = false;
    // Stays true through the closing fade.
    bool _isOpen = false;
    bool _listening = false;
    ObjectRef<tavrill::CreativeController> _creativeController;
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill
