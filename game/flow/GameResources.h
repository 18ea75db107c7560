#pragma once
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

struct PowerUpInfo {
    std::string Title;        // shown on the choice card
    std::string Sprite;       // icon name in the interface's icon atlas
    std::string Description;  // one line under the title
    PowerUpType Type = PowerUpType::Ricochet;
};

// An unlock event priced in keys asks for this much more gold instead.
struct KeyAbGoldCost {
    int UnlockEventId = 0;
    int GoldAmount = 0;
};

// The play scene's tables: power-ups, key-to-gold prices, side colours.
class GameResources : public Component {
public:
    static inline ObjectRef<GameResources> Instance;
    static inline float DespawnTime = 1.0f;  // seconds from an enemy's death to its return to the pool

    glm::vec4 BlueColor{0, 0, 1, 1};
    glm::vec4 RedColor{1, 0, 0, 1};
    std::vector<PowerUpType> AllPowerUps;
    std::vector<PowerUpInfo> PowerUpInfos;
    std::vector<KeyAbGoldCost> KeyAbGoldCostList;

    void Awake() override;
    // Every power-up type in value order without the first one.
    static std::vector<PowerUpType> BuildAllPowerUps();
};

}  // namespace tavrill
