#include "app/Autoplay.h"
#include "game/characters/PlayerController.h"
#include "game/ui/PowerUpUI.h"
#include "game/ui/SceneSearch.h"

namespace tavrill {

namespace {

constexpr float kHurtShare = 0.5f;  // below this share of its health a heal is the best card

// How much a card helps the bot's way of fighting: standing and shooting at
// the nearest enemy, so more arrows forward and more health come first.
int Worth(PowerUpType powerUp, bool hurt) {
    switch (powerUp) {
        case PowerUpType::Heal:
            return hurt ? 100 : 5;
        case PowerUpType::TwoFrontArrow:
            return 90;
        case PowerUpType::TwiceFrontAttack:
            return 85;
        case PowerUpType::HPBoost:
            return hurt ? 95 : 80;
        case PowerUpType::SidesAndFrontArrow:
            return 70;
        case PowerUpType::CrossTreeArrow:
            return 65;
        case PowerUpType::AttackPointHight:
            return 60;
        case PowerUpType::Ricochet:
            return 55;
        case PowerUpType::AttackSpeedHight:
            return 50;
        case PowerUpType::BouncingArrow:
            return 45;
        case PowerUpType::AttackPointLow:
            return 40;
        case PowerUpType::CritChanceHigh:
        case PowerUpType::HeadShot:
            return 30;
        case PowerUpType::AttackSpeedLow:
            return 25;
        case PowerUpType::CritChanceLow:
            return 15;
        case PowerUpType::BackArrow:
            return 10;
    }
    return 0;
}

}  // namespace

bool Autoplay::ChoosePowerUp(const PlayerController* hero) {
    PowerUpUI* page = nullptr;
    for (PowerUpUI* candidate : EnabledInScene<PowerUpUI>())
        if (candidate->IsOpen()) page = candidate;
    if (!page || page->OfferCount() == 0) return false;
    const std::vector<PowerUpType> offers = page->Offers();
    const bool hurt = hero && hero->PlayerInfo.Health < hero->PlayerInfo.MaxHealth * kHurtShare;
    int best = 0;
    for (int slot = 1; slot < static_cast<int>(offers.size()) && slot < page->OfferCount(); ++slot)
        if (Worth(offers[slot], hurt) > Worth(offers[best], hurt)) best = slot;
    const std::size_t taken = hero ? hero->PlayerInfo.PowerUpList.size() : 0;
    switch (best) {
        case 1:
            page->OnPowerUp2Clicked();
            break;
        case 2:
            page->OnPowerUp3Clicked();
            break;
        default:
            page->OnPowerUp1Clicked();
            break;
    }
    // A page fading out after its choice takes no second one.
    if (hero && hero->PlayerInfo.PowerUpList.size() > taken) ++_powerUpsTaken[std::string(ToString(offers[best]))];
    return true;
}

}  // namespace tavrill
