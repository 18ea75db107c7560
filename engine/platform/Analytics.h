#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/platform/SdkLog.h"
#include "engine/platform/SdkParams.h"
#include "engine/settings/BuildSettings.h"

namespace tavrill {

struct AnalyticsEvent {
    std::string name;
    std::optional<std::string> currency;  // ISO code of a purchase or ad revenue
    std::optional<double> value;
    SdkParams params;
};

// Stand-in for analytics with its crash-report log. Like the real kind, it
// first checks its dependencies (answered on a later frame: available or not).
// Until then events, user properties and crash-log lines are held; once
// available they are sent in order, and if unavailable they are dropped.
class Analytics : public EngineService {
public:
    void Configure(const AnalyticsSimulation& simulation, SdkLog log);

    void CheckDependencies();
    bool IsAvailable() const { return _status == Status::Available; }

    void LogEvent(const std::string& name) { LogEvent(AnalyticsEvent{name, {}, {}, {}}); }
    void LogEvent(const AnalyticsEvent& event);
    void SetUserProperty(const std::string& name, const std::string& value);
    void LogCrashReport(const std::string& line);

    std::size_t HeldCount() const { return _held.size(); }

    Event<bool> DependenciesChecked;  // available

private:
    enum class Status { Unchecked, Checking, Available, Unavailable };
    void Submit(std::string kind, nlohmann::json fields);

    AnalyticsSimulation _simulation;
    SdkLog _log;
    Status _status = Status::Unchecked;
    std::vector<std::pair<std::string, nlohmann::json>> _held;
};

}  // namespace tavrill
