#pragma once
#include <iterator>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/combat/AttackHelper.h"
#include "game/enemies/MobRules.h"

namespace tavrill {

// The bolts of a volley that names its directions by event (ahead, left,
// back, right): an event fires the bolt of its entry in the list the attack
// chose. An event whose entry the list lacks (the wide clip's events arriving
// during the narrow one, or any of them during a melee swing) fires nothing.
// True when `name` is one of the volley's shot events.
inline bool FireDirectionShot(AttackHelper& attackHelper, const std::vector<glm::vec3>& directions,
                              const MobVolleyRules& rules, const std::string& name) {
    for (std::size_t i = 0; i < std::size(rules.ShotEvents); ++i)
        if (name == rules.ShotEvents[i]) {
            if (i < directions.size()) attackHelper.CreateAttack(directions[i], false, rules.Bouncing, rules.ShotSpeed);
            return true;
        }
    return false;
}

}  // namespace tavrill
