#pragma once
#include <optional>

#include "engine/core/GameObject.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/guide/FirstSessionGuide.h"
#include "game/progress/EpisodeDataController.h"
#include "game/ui/SceneSearch.h"
#include "game/world/Episode.h"
#include "game/world/Land.h"
#include "game/world/UnlockEvent.h"
#include "tests/game/support/GameHarness.h"

namespace tavrill {

// Planet 1 booted headless on a data folder that outlives a restart.
struct PlanetGame {
    explicit PlanetGame(const TempDataDir& dir) : game(dir.Path()) { game.Start(); }

    Episode& Planet() const {
        Episode* episode = dynamic_cast<Episode*>(GameController::Instance->LevelController()->CurrentEpisode.Get());
        EXPECT_NE(episode, nullptr) << "planet 1 did not load";
        return *episode;
    }
    // For what the guide would change: its hand, arrow and the first price kept on screen.
    void FinishGuide() const {
        for (FirstSessionGuide* guide : EnabledInScene<FirstSessionGuide>()) guide->Skip();
    }
    EpisodeData& Saved() const { return *game.Registry().EpisodeDataController->GetEpisodeDataFromNo(1); }

    GameHarness game;
};

}  // namespace tavrill
