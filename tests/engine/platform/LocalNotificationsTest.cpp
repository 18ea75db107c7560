/*
 * Checks that the permission answer and the notification schedule outlive a restart. A restart
 * here is a second InstallNotifications: the engine is replaced while the data folder stays, so
 * whatever the new service knows was read from disk. Two clocks are at work: the permission
 * latency runs on engine time, while due times follow the fixture's utcNow and are looked at when
 * a frame runs.
 */
#include "engine/platform/LocalNotifications.h"

#include "PlatformFixture.h"

namespace tavrill {
namespace {

class LocalNotificationsTest : public PlatformFixture {
protected:
    // Destroys the previous engine, so a reference from an earlier call dangles afterwards; use
    // only the newest one.
    LocalNotifications& InstallNotifications() {
        Install();
        return engine->Service<LocalNotifications>();
    }
    static LocalNotification Reminder(const std::string& id, double delay) {
        return {id, "Your camp misses you", "Come back and chop", "default", delay, 0.0};
    }
};

TEST_F(LocalNotificationsTest, PermissionIsAnsweredLaterAndRemembered) {
    for (bool granted : {true, false}) {
        SCOPED_TRACE(granted);
        // Without this the second pass would find the answer saved by the first and skip the wait.
        std::filesystem::remove_all(dataFolder);
        settings.notifications.permissionGranted = granted;
        auto& notifications = InstallNotifications();
        std::vector<NotificationPermission> answers;
        auto record = [&](NotificationPermission p) { answers.push_back(p); };
        notifications.RequestPermission(NotificationAlert | NotificationSound, record);
        notifications.RequestPermission(NotificationBadge, record);  // while asking: same answer
        // The two steps bracket the latency: 0.05 s short of it, then 0.05 s past it.
        engine->Step(settings.notifications.permissionLatency - 0.05);
        EXPECT_TRUE(answers.empty());
        engine->Step(0.1);
        const auto expected = granted ? NotificationPermission::Granted : NotificationPermission::Denied;
        EXPECT_EQ(answers, (std::vector{expected, expected}));

        // After a restart the phone remembers: the answer comes on the next frame.
        settings.notifications.permissionGranted = !granted;
        // The knob was flipped first, so getting the expected value again proves it came from the
        // save and not from the settings.
        auto& restarted = InstallNotifications();
        EXPECT_EQ(restarted.Permission(), expected);
        answers.clear();
        restarted.RequestPermission(NotificationAlert, record);
        engine->StepFrames(1);
        EXPECT_EQ(answers, std::vector{expected});
    }
}

TEST_F(LocalNotificationsTest, ScheduleSurvivesARestartAndIsDeliveredOnTime) {
    auto& notifications = InstallNotifications();
    notifications.Schedule(Reminder("comeback", 3600));
    notifications.Schedule(Reminder("chest", 60));
    // Same identifier, so the count stays at two and "comeback" is now due at 7200 s.
    notifications.Schedule(Reminder("comeback", 7200));  // replaces the first
    ASSERT_EQ(notifications.Scheduled().size(), 2u);

    auto& restarted = InstallNotifications();
    ASSERT_EQ(restarted.Scheduled().size(), 2u);
    std::vector<std::string> delivered;
    auto sub = restarted.Delivered.Subscribe([&](const LocalNotification& n) { delivered.push_back(n.identifier); });
    // "chest" is due at 60 s: nothing at 59, delivered at 60. The later jump to 7260 passes 7200
    // and brings "comeback".
    utcNow += 59;
    engine->StepFrames(1);
    EXPECT_TRUE(delivered.empty());
    utcNow += 1;
    engine->StepFrames(1);
    EXPECT_EQ(delivered, std::vector<std::string>{"chest"});
    utcNow += 7200;
    engine->StepFrames(1);
    EXPECT_EQ(delivered, (std::vector<std::string>{"chest", "comeback"}));
    // One more restart shows that delivered entries have left the saved file too.
    EXPECT_TRUE(InstallNotifications().Scheduled().empty());
}

TEST_F(LocalNotificationsTest, CancelAllClearsTheSavedSchedule) {
    auto& notifications = InstallNotifications();
    notifications.Schedule(Reminder("comeback", 3600));
    notifications.CancelAll();
    EXPECT_TRUE(InstallNotifications().Scheduled().empty());
    utcNow += 3600;
    int delivered = 0;
    // Fetched anew because the install above replaced the engine that `notifications` belonged to.
    auto sub =
        engine->Service<LocalNotifications>().Delivered.Subscribe([&](const LocalNotification&) { ++delivered; });
    engine->StepFrames(1);
    EXPECT_EQ(delivered, 0);
}

TEST_F(LocalNotificationsTest, UnreadableSaveStartsEmpty) {
    std::filesystem::create_directories(dataFolder);
    // The stream is a temporary, so the text is flushed and closed before the install reads it.
    // The folder had to be made first, since a file stream creates no directories.
    std::ofstream(dataFolder / "notifications.json") << "{ not json";
    EXPECT_TRUE(InstallNotifications().Scheduled().empty());
}

}  // namespace
}  // namespace tavrill
