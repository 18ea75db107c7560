/*
 * Keeps a list of notifications with absolute UTC fire times, delivers them from a system run at
 * the start of a frame, and mirrors the list and the permission answer to a JSON file. Configure
 * sets the file and loads it; after that, each change to the list or the permission is saved at
 * once. Because fire times are absolute, time spent with the app closed counts, and overdue
 * entries are delivered soon after loading. Permission requests are answered later through the
 * scheduler.
 */
#include "engine/platform/LocalNotifications.h"

#include <chrono>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/SdkScheduler.h"

namespace tavrill {
namespace {

// Wall-clock time rather than a steady clock, since the value must still make sense after a
// restart.
double SystemUtcSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

const char* PermissionName(NotificationPermission permission) {
    return permission == NotificationPermission::Granted ? "granted" : "denied";
}

}  // namespace

// Needs a current engine. The pointer is kept so that the destructor removes the system from the
// same engine.
LocalNotifications::LocalNotifications() : _clock(SystemUtcSeconds), _engine(&Engine::Current()) {
    _system = _engine->AddSystem(Stage::FrameStart, [this] { DeliverDue(); });
}

// The system's callback captures this and must not outlive it.
LocalNotifications::~LocalNotifications() { _engine->RemoveSystem(_system); }

void LocalNotifications::Configure(const NotificationSimulation& simulation, const std::filesystem::path& dataFolder,
                                   SdkLog log, UtcClock clock) {
    _simulation = simulation;
    _file = dataFolder / "notifications.json";
    _log = std::move(log);
    // An empty clock means the system clock; passing one lets the caller control time.
    _clock = clock ? std::move(clock) : UtcClock(SystemUtcSeconds);
    // Comes last because it reads _file, and it replaces whatever was scheduled before.
    Load();
}

void LocalNotifications::RequestPermission(unsigned options, PermissionCompletion completion) {
    _log.Write("requestPermission", {{"alert", (options & NotificationAlert) != 0},
                                     {"badge", (options & NotificationBadge) != 0},
                                     {"sound", (options & NotificationSound) != 0}});
    // Queued before the _asking test, so requests made during a pending one share its answer.
    _waiting.push_back(std::move(completion));
    if (_asking) return;
    _asking = true;
    // Once an answer is known it is repeated without the delay, but still through the scheduler.
    // The simulation settings only decide the first answer.
    const double delay = _permission ? 0.0 : _simulation.permissionLatency;
    const auto answer = _permission.value_or(_simulation.permissionGranted ? NotificationPermission::Granted
                                                                           : NotificationPermission::Denied);
    _engine->Service<SdkScheduler>().After(delay, [this, answer] {
        _asking = false;
        _permission = answer;
        Save();
        _log.Write("permission", {{"status", PermissionName(answer)}});
        // The list is moved out and _asking cleared before the callbacks run, so a callback may
        // call RequestPermission again without changing the list being walked.
        auto waiting = std::move(_waiting);
        _waiting.clear();
        for (auto& callback : waiting)
            if (callback) callback(answer);
    });
}

void LocalNotifications::Schedule(LocalNotification notification) {
    // A negative delay counts as none: at clock 1000, a delay of -5 gives 1000, due at the next
    // delivery pass. The delay itself is kept as given.
    notification.fireAtUtc = _clock() + std::max(0.0, notification.delaySeconds);
    // An identifier is unique in the schedule: a new notification replaces the waiting one of the
    // same name.
    std::erase_if(_scheduled, [&](const LocalNotification& n) { return n.identifier == notification.identifier; });
    _log.Write("schedule", {{"identifier", notification.identifier},
                            {"title", notification.title},
                            {"body", notification.body},
                            {"sound", notification.sound},
                            {"delay", notification.delaySeconds}});
    _scheduled.push_back(std::move(notification));
    Save();
}

void LocalNotifications::CancelAll() {
    _log.Write("cancelAll", {{"count", _scheduled.size()}});
    _scheduled.clear();
    Save();
}

void LocalNotifications::DeliverDue() {
    if (_scheduled.empty()) return;
    const double now = _clock();
    // Due entries are collected first and announced later, so a Delivered listener can call
    // Schedule or CancelAll without upsetting this walk. They go out in list order, not by fire
    // time.
    std::vector<LocalNotification> due;
    std::erase_if(_scheduled, [&](LocalNotification& n) {
        if (n.fireAtUtc > now) return false;
        due.push_back(std::move(n));
        return true;
    });
    if (due.empty()) return;
    // Saved before the listeners run, so the file no longer lists these entries if the app ends
    // during delivery.
    Save();
    for (const auto& n : due) {
        _log.Write("delivered", {{"identifier", n.identifier}});
        Delivered.Raise(n);
    }
}

void LocalNotifications::Load() {
    _scheduled.clear();
    _permission.reset();
    std::ifstream in(_file, std::ios::binary);
    if (!in) return;  // nothing saved yet
    // With exceptions off, a syntax error gives a discarded value, which is not an object and so
    // ends in the warning below.
    auto document = nlohmann::json::parse(in, nullptr, false);
    if (!document.is_object()) {
        Log::Warning("platform: notifications.json is unreadable; starting with an empty schedule");
        return;
    }
    const std::string permission = document.value("permission", "");
    // Any other text leaves the permission unset, and the next request then asks as if for the
    // first time.
    if (permission == "granted") _permission = NotificationPermission::Granted;
    if (permission == "denied") _permission = NotificationPermission::Denied;
    for (const auto& item : document.value("scheduled", nlohmann::json::array())) {
        if (!item.is_object()) continue;
        // The order must match the fields of LocalNotification. An entry without fireAtUtc gets 0
        // and is due at once by the system clock.
        _scheduled.push_back({item.value("identifier", ""), item.value("title", ""), item.value("body", ""),
                              item.value("sound", ""), item.value("delay", 0.0), item.value("fireAtUtc", 0.0)});
    }
}

void LocalNotifications::Save() const {
    // Before Configure there is no path, so the schedule lives in memory only.
    if (_file.empty()) return;
    nlohmann::json scheduled = nlohmann::json::array();
    for (const auto& n : _scheduled)
        scheduled.push_back({{"identifier", n.identifier},
                             {"title", n.title},
                             {"body", n.body},
                             {"sound", n.sound},
                             {"delay", n.delaySeconds},
                             {"fireAtUtc", n.fireAtUtc}});
    nlohmann::json document = {{"scheduled", scheduled}};
    // Left out while undecided, so that Load can tell "not asked yet" from "denied".
    if (_permission) document["permission"] = PermissionName(*_permission);
    std::error_code error;
    // The error is not checked here, because a missing folder makes the write below fail and warn.
    std::filesystem::create_directories(_file.parent_path(), error);
    // Written beside the real file and then renamed over it, so an interrupted write does not
    // leave a half-written schedule in its place.
    const auto temporary = std::filesystem::path(_file).concat(".tmp");
    {
        // The inner block closes the stream, which flushes it, before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << document.dump(2);
        if (!out) {
            Log::Warning("platform: cannot write notifications.json; the schedule will not survive a restart");
            return;
        }
    }
    std::filesystem::rename(temporary, _file, error);
    if (error) Log::Warning("platform: cannot replace notifications.json; the schedule will not survive a restart");
}

}  // namespace tavrill
