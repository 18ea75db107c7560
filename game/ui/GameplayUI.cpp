#include "game/ui/GameplayUI.h"

namespace tavrill {

void GameplayUI::Awake() {}
void GameplayUI::Start() {}
void GameplayUI::LateUpdate() {}
void GameplayUI::OnDestroy() {}
void GameplayUI::OnPauseClicked() {}
void GameplayUI::OnPlayerSkillButtonClicked() {}
void GameplayUI::Init() {}
void GameplayUI::OnWoodGethered(PlayerController*, const glm::vec3&, int) {}
void GameplayUI::OnStoneGethered(PlayerController*, const glm::vec3&, int) {}
void GameplayUI::OnGoldGethered(PlayerController*, const glm::vec3&, int) {}
void GameplayUI::OnWoodConsumed() {}
void GameplayUI::OnStoneConsumed() {}
void GameplayUI::OnGoldConsumed() {}
void GameplayUI::OnResourcesUpdated() {}
void GameplayUI::OnSkillGained(OfferType, int) {}
void GameplayUI::OnGoldEarned(int) {}
void GameplayUI::OnMobCountChanged(int) {}
void GameplayUI::OnStateChanged(GameState, int) {}
PlayerController* GameplayUI::Player() const { return _playerController; }

}  // namespace tavrill
