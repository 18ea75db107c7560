#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/platform/SdkLog.h"
#include "engine/settings/BuildSettings.h"

namespace tavrill {

enum NotificationOption : unsigned { NotificationAlert = 1u, NotificationBadge = 2u, NotificationSound = 4u };
enum class NotificationPermission { Granted, Denied };

struct LocalNotification {
    std::string identifier;  // scheduling the same identifier again replaces it
    std::string title;
    std::string body;
    std::string sound;
    double delaySeconds = 0.0;
    double fireAtUtc = 0.0;  // set by Schedule: UTC seconds when it shows
};

// Stand-in for the phone's local notifications. The schedule and the answered
// permission live in notifications.json in the data folder, so they survive a
// restart as they would on a phone. A scheduled notification is delivered
// (Delivered is raised, then it leaves the schedule) on the first frame at
// which the UTC clock reaches its time.
class LocalNotifications : public EngineService {
public:
    using UtcClock = std::function<double()>;
    using PermissionCompletion = std::function<void(NotificationPermission)>;

    LocalNotifications();
    ~LocalNotifications() override;

    // Reads the saved schedule. `clock` gives UTC seconds (the system clock when empty).
    void Configure(const NotificationSimulation& simulation, const std::filesystem::path& dataFolder, SdkLog log,
                   UtcClock clock = {});

    // Answers on a later frame; once answered, the same answer comes back without asking again.
    void RequestPermission(unsigned options, PermissionCompletion completion);
    std::optional<NotificationPermission> Permission() const { return _permission; }

    void Schedule(LocalNotification notification);
    void CancelAll();
    const std::vector<LocalNotification>& Scheduled() const { return _scheduled; }

    Event<const LocalNotification&> Delivered;

private:
    void DeliverDue();
    void Load();
    void Save() const;

    NotificationSimulation _simulation;
    std::filesystem::path _file;
    SdkLog _log;
    UtcClock _clock;
    std::optional<NotificationPermission> _permission;
    bool _asking = false;
    std::vector<PermissionCompletion> _waiting;
    std::vector<LocalNotification> _scheduled;
    Engine* _engine;
    Engine::SystemId _system;
};

}  // namespace tavrill
