/*
 * Turns the arena options into a setup for ArenaTestbed, filling in defaults, or into an error
 * text when the mob kind is refused.
 */
#include "app/ArenaScene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/testbed/ArenaTestbed.h"

namespace tavrill {

std::string ArenaScene::Arm(const AppOptions& options) {
    const std::string wanted = options.arenaMob.empty() ? kDefaultMob : options.arenaMob;
    const std::vector<MobName> known = ArenaTestbed::KnownMobs();
    const std::optional<MobName> mob = ArenaTestbed::ParseMobName(wanted);
    // Parsing is not enough: the kind must also be among those KnownMobs lists.
    if (!mob || std::find(known.begin(), known.end(), *mob) == known.end()) {
        std::string names;
        for (MobName k : known) names += (names.empty() ? "" : ", ") + std::string(ToString(k));
        return Log::OneLine("tavrill: unknown --arena-mob '" + wanted + "'", 80) + "; known kinds: " + names;
    }
    ArenaTestbed::Arm({.Mobs = {*mob}, .MobCount = options.arenaCount.value_or(kDefaultCount)});
    return {};
}

void ArenaScene::Disarm() { ArenaTestbed::Disarm(); }

}  // namespace tavrill
