#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tavrill {

// What one shown rewarded ad does in the stand-in: watched to its reward,
// closed by the player before the reward, or never displayed; with the
// revenue it pays when displayed.
enum class AdOutcome { Reward, CloseEarly, FailToDisplay };
struct AdScriptStep {
    AdOutcome outcome = AdOutcome::Reward;
    std::optional<double> revenueUsd;  // none: the simulation's revenueUsd
};

// The steps of a script such as "reward,close:0.05,fail" (an empty script has
// none); nullopt when it is malformed.
std::optional<std::vector<AdScriptStep>> ParseAdScript(const std::string& script);

}  // namespace tavrill
