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

    ObjectRef<tavrill::AnalyticsController> AnalyticsController;
    ObjectRef<tavrill::FacebookController> FacebookController;
    ObjectRef<tavrill::UserController> UserController;
    ObjectRef<tavrill::ConfigController> ConfigController;
    ObjectRef<tavrill::SceneLoadingController> SceneLoadingController;
    ObjectRef<tavrill::AudioController> AudioController;
    ObjectRef<tavrill::SettingsController> SettingsController;
    ObjectRef<tavrill::PopupController> PopupController;
    ObjectRef<tavrill::AdvertisementController> AdvertisementController;
    ObjectRef<tavrill::VibrationController> VibrationController;
    ObjectRef<tavrill::NetworkController> NetworkController;
    ObjectRef<tavrill::QuenloAnalyticsController> QuenloAnalyticsController;
    ObjectRef<tavrill::NotificationController> NotificationController;
    ObjectRef<tavrill::CreativeController> CreativeController;
    ObjectRef<tavrill::ChestController> ChestController;
    ObjectRef<tavrill::GameConfig> GameConfig;
    ObjectRef<tavrill::EpisodeDataController> EpisodeDataController;
    ObjectRef<tavrill::PrefabManager> PrefabManager;

    void Awake() override;
    // Starts the whole application state again from "StarterScene".
    void RestartGame();

    // The render size for a screen: screens 1000 pixels wide or wider render at 75 %.
    static bool ScaledResolution(int width, int height, int& newWidth, int& newHeight);

private:
    void ApplyStartupSettings();
};

}  // namespace tavrill
