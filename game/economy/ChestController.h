#pragma once
#include <map>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class UserController;

// Draws what a reward chest holds: always some gold, and gifts that grow with
// the player's level.
class ChestController : public Component {
public:
    enum class GiftType { SupportArmy = 0, Freeze = 1, Lightning = 2, Mana = 3, Gold = 4 };
    enum class ChestType { LevelChest, StarChest };

    struct ChestGift {
        std::map<GiftType, int> Gifts;
    };

    void Start() override;

    ChestGift GetChestGift();
    // The draw for a given player level.
    static ChestGift DrawChestGift(int level);

private:
    ObjectRef<tavrill::UserController> _userController;
};

}  // namespace tavrill
