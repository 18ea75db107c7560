/*
 * Writes analytics calls to an SDK log, behind a simulated dependency check. Events, user
 * properties and crash lines all go through Submit, which writes, holds or discards them by the
 * current status. CheckDependencies moves that status on once and then empties the held list.
 */
#include "engine/platform/Analytics.h"

#include "engine/platform/SdkScheduler.h"

namespace tavrill {

void Analytics::Configure(const AnalyticsSimulation& simulation, SdkLog log) {
    _simulation = simulation;
    _log = std::move(log);
}

void Analytics::CheckDependencies() {
    _log.Write("checkDependencies");
    // Repeated calls are logged but start no second check, so DependenciesChecked is raised once.
    if (_status != Status::Unchecked) return;
    _status = Status::Checking;
    // The answer is fixed now; a Configure call during the wait does not change it.
    const bool available = _simulation.available;
    Engine::Current().Service<SdkScheduler>().After(_simulation.checkLatency, [this, available] {
        _status = available ? Status::Available : Status::Unavailable;
        _log.Write("dependenciesChecked", {{"available", available}});
        auto held = std::move(_held);
        _held.clear();
        if (available) {
            // Held entries are written before the event is raised, so whatever a listener logs
            // comes after them.
            for (auto& [kind, fields] : held) _log.Write(kind, std::move(fields));
        } else if (!held.empty()) {
            _log.Write("dropped", {{"count", held.size()}});
        }
        DependenciesChecked.Raise(available);
    });
}

void Analytics::LogEvent(const AnalyticsEvent& event) {
    nlohmann::json fields = {{"name", event.name}};
    // Optional fields are left out of the entry when unset, not written as null.
    if (event.currency) fields["currency"] = *event.currency;
    if (event.value) fields["value"] = *event.value;
    if (!event.params.empty()) fields["params"] = SdkLog::ToJson(event.params);
    Submit("logEvent", std::move(fields));
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
    Submit("userProperty", {{"name", name}, {"value", value}});
}

void Analytics::LogCrashReport(const std::string& line) { Submit("crashLog", {{"line", line}}); }

void Analytics::Submit(std::string kind, nlohmann::json fields) {
    switch (_status) {
        case Status::Available:
            _log.Write(kind, std::move(fields));
            break;
        case Status::Unavailable:
            break;
        // Unchecked and Checking both hold, so entries pile up until CheckDependencies is called
        // and answered.
        default:
            _held.emplace_back(std::move(kind), std::move(fields));
            break;
    }
}

}  // namespace tavrill
