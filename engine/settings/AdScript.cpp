/*
 * Splits the script at commas and turns each piece into a step, giving up on the whole script at
 * the first bad piece.
 */
#include "engine/settings/AdScript.h"

#include <algorithm>
#include <charconv>

namespace tavrill {

std::optional<std::vector<AdScriptStep>> ParseAdScript(const std::string& script) {
    std::vector<AdScriptStep> steps;
    // The loop would take an empty script for one step without a kind and refuse it.
    if (script.empty()) return steps;
    std::size_t start = 0;
    // The bound includes size(), so in "reward," the empty piece after the comma is still looked
    // at and refused.
    while (start <= script.size()) {
        const std::size_t end = std::min(script.find(',', start), script.size());
        const std::string text = script.substr(start, end - start);
        const std::size_t colon = text.find(':');
        const std::string kind = text.substr(0, colon);
        AdScriptStep step;
        if (kind == "reward")
            step.outcome = AdOutcome::Reward;
        else if (kind == "close")
            step.outcome = AdOutcome::CloseEarly;
        else if (kind == "fail")
            step.outcome = AdOutcome::FailToDisplay;
        else
            return std::nullopt;
        if (colon != std::string::npos) {
            const std::string number = text.substr(colon + 1);
            double revenue = 0.0;
            auto [at, error] = std::from_chars(number.data(), number.data() + number.size(), revenue);
            // The number must use up all the text after the colon: "close:0.05x" and "close:" are
            // both refused.
            if (error != std::errc() || at != number.data() + number.size() || revenue < 0.0) return std::nullopt;
            step.revenueUsd = revenue;
        }
        steps.push_back(step);
        start = end + 1;
    }
    return steps;
}

}  // namespace tavrill
