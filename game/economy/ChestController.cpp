/*
 * Fills a chest in two parts: a random amount of gold, then extras chosen by the player's level.
 * Levels 5, 10, 15 and 20 give a fixed three of one kind, and the levels between draw from sets
 * that widen as the level rises. The draw itself keeps no state and needs only the level.
 */
#include "game/economy/ChestController.h"

#include "engine/core/Random.h"
#include "game/flow/ControllerManager.h"
#include "game/progress/UserController.h"

namespace tavrill {

namespace {
using Gift = ChestController::GiftType;
using Gifts = std::map<Gift, int>;

// One of the equally likely sets.
template <std::size_t N>
Gifts OneOf(const Gifts (&choices)[N]) {
    // Relies on the integer Range leaving out its upper bound; N itself would index past the
    // array.
    return choices[Random::Range(0, static_cast<int>(N))];
}

// The order of the tests matters: each milestone is matched before the range after it, so "level
// <= 14" means 11 to 14.
Gifts ExtrasFor(int level) {
    if (level == 5) return {{Gift::Freeze, 3}};
    if (level < 10) return {{Gift::Freeze, 1}};
    if (level == 10) return {{Gift::SupportArmy, 3}};
    if (level <= 14) {
        static const Gifts kChoices[] = {
            {{Gift::Freeze, 1}, {Gift::SupportArmy, 1}}, {{Gift::Freeze, 2}}, {{Gift::SupportArmy, 2}}};
        return OneOf(kChoices);
    }
    if (level == 15) return {{Gift::Lightning, 3}};
    if (level <= 19) {
        static const Gifts kChoices[] = {{{Gift::Lightning, 2}},
                                         {{Gift::Lightning, 1}, {Gift::Freeze, 1}},
                                         {{Gift::Freeze, 1}, {Gift::SupportArmy, 1}},
                                         {{Gift::SupportArmy, 2}}};
        return OneOf(kChoices);
    }
    if (level == 20) return {{Gift::Mana, 3}};
    // Two draws from the four kinds: one of each, or two of one.
    Gifts gifts;
    // The cast needs the four kinds to stay numbered 0 to 3, with Gold outside at 4. Drawing 1
    // twice gives two Freeze.
    for (int i = 0; i < 2; ++i) gifts[static_cast<Gift>(Random::Range(0, 4))] += 1;
    return gifts;
}
}  // namespace

void ChestController::Start() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) _userController = registry->UserController;
}

ChestController::ChestGift ChestController::GetChestGift() {
    // Without a user controller the chest is drawn as for level 1: gold and one Freeze.
    const int level = _userController ? _userController->CurrentUser().Level : 1;
    return DrawChestGift(level);
}

ChestController::ChestGift ChestController::DrawChestGift(int level) {
    ChestGift chest;
    chest.Gifts[GiftType::Gold] = Random::Range(50, 100);
    for (auto [type, count] : ExtrasFor(level)) chest.Gifts[type] += count;
    return chest;
}

}  // namespace tavrill
