/*
 * Brings the services up in a fixed order and then opens the play scene. The user, config and
 * scene-loading controllers are required, and without them the start stops with an error; the
 * others are skipped when absent. The user record loads before the steps that read it, namely the
 * backup check and the session count.
 */
#include "game/flow/StarterSceneController.h"

#include "engine/core/Log.h"
#include "game/ads/AdvertisementController.h"
#include "game/flow/ConfigController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/SceneLoadingController.h"
#include "game/progress/EpisodeDataController.h"
#include "game/progress/Prefs.h"
#include "game/progress/UserController.h"
#include "game/telemetry/NetworkController.h"
#include "game/telemetry/QuenloAnalyticsController.h"

namespace tavrill {

namespace {
// A start that read its records whole keeps the store it read as the newest backup.
void KeepBackupOfAGoodStart(const ControllerManager& registry) {
    // Start has already checked that the user controller exists, so it is used here without a
    // test.
    if (registry.UserController->RecordLoad().status != StoredRecordStatus::Loaded) return;
    // A missing episode controller does not prevent the backup; a damaged episode record does, so
    // that it cannot become the newest backup.
    if (registry.EpisodeDataController && registry.EpisodeDataController->RecordLoad().Damaged()) return;
    Prefs().KeepBackup();
}
}  // namespace

void StarterSceneController::Start() {
    ControllerManager* registry = ControllerManager::Instance.Get();
    if (!registry || !registry->UserController || !registry->ConfigController || !registry->SceneLoadingController) {
        Log::Error("StarterSceneController: the registry is not wired; the game cannot start");
        return;
    }
    UserController& user = *registry->UserController;
    if (registry->NetworkController) registry->NetworkController->Init();
    user.InitUser();
    if (registry->AdvertisementController) registry->AdvertisementController->Init();
    registry->ConfigController->Init();
    if (registry->EpisodeDataController) registry->EpisodeDataController->Init();
    KeepBackupOfAGoodStart(*registry);
    // A count of 0 means the first session, so A/B tests are entered once per player. The count
    // must therefore go up only after this test.
    if (user.GetSessionCount() == 0) registry->ConfigController->EnterAvailableAbTests();
    if (registry->QuenloAnalyticsController) registry->QuenloAnalyticsController->Init();
    registry->SceneLoadingController->OpenScene("GameplayScene", SceneTransition::Black);
    user.IncreaseSessionCount();
}

}  // namespace tavrill
