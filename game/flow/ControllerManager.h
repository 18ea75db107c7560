#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class AnalyticsController;
class FacebookController;
class UserController;
class ConfigController;
class SceneLoadingController;
class AudioController;
class SettingsController;
class PopupController;
class AdvertisementController;
class VibrationController;
class NetworkController;
class QuenloAnalyticsController;
class NotificationController;
class CreativeController;
class ChestController;
class GameConfig;
class EpisodeDataController;
class PrefabManager;

// The registry of service controllers. It lives for the whole run (it survives
// every scene load) and is the one way the game reaches a service.
class ControllerManager : public Component {
public:
    static inline ObjectRef<ControllerManager> Instance;
    static inline glm::vec2 OrginalResolution{0.0f};

    tavrill::AnalyticsController* AnalyticsController = nullptr;
    tavrill::FacebookController* FacebookController = nullptr;
    tavrill::UserController* UserController = nullptr;
    tavrill::ConfigController* ConfigController = nullptr;
    tavrill::SceneLoadingController* SceneLoadingController = nullptr;
    tavrill::AudioController* AudioController = nullptr;
    tavrill::SettingsController* SettingsController = nullptr;
    tavrill::PopupController* PopupController = nullptr;
    tavrill::AdvertisementController* AdvertisementController = nullptr;
    tavrill::VibrationController* VibrationController = nullptr;
    tavrill::NetworkController* NetworkController = nullptr;
    tavrill::QuenloAnalyticsController* QuenloAnalyticsController = nullptr;
    tavrill::NotificationController* NotificationController = nullptr;
    tavrill::CreativeController* CreativeController = nullptr;
    tavrill::ChestController* ChestController = nullptr;
    tavrill::GameConfig* GameConfig = nullptr;
    tavrill::EpisodeDataController* EpisodeDataController = nullptr;
    tavrill::PrefabManager* PrefabManager = nullptr;

    void Awake() override;
    // Starts the whole application state again from "StarterScene".
    void RestartGame();

    // The render size for a screen: screens 1000 pixels wide or wider render at 75 %.
    static bool ScaledResolution(int width, int height, int& newWidth, int& newHeight);

private:
    void ApplyStartupSettings();
};

}  // namespace tavrill
