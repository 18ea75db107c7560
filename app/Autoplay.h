#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/economy/Cost.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class GameController;

class BaseBuilding;
class BaseDungeon;
class BaseEpisode;
class Episode;
class TeleportGateGold;
class PlayerController;
class SpawnManager;
class UnlockEvent;

// A simple bot for soak runs, pushing a virtual gamepad stick like a player
// and pressing a building's buttons while its panel is open. Every quarter
// second it decides, in this order:
//  1. Pay: the nearest open unlock event whose remaining price the hero's
//     stock covers is the target; the hero pays it by standing in it.
//  2. Buy a gathering skill (wood cutting, stone mining) up to kSkillLevelCap
//     when the stock covers its price: a level gathers and converts faster;
//     or a hero skill (strength, power) up to kHeroSkillLevelCap.
//  3. Convert: when the cheapest open event (least still owed) lacks gold,
//     wood or stone beyond what that event needs goes into a conversion
//     building, a tenth of the stock a press, until the gold on its way
//     (the buildings' pending input, a gold per ten) covers the lack.
//  4. Gather: the kind of resource that event lacks most, counted in hits
//     (a gold hit yields a tenth of a wood hit), gold on its way counted as
//     held; the nearest node of that kind with resource is the target, any
//     node when none of that kind is left. Nodes beside a teleport gate are
//     left alone. While the hero gathers the wanted kind the stick is let go,
//     so it stands and swings.
//  5. Wait beside the event when only gold on its way is missing.
//  Before all that, a teleport gate whose dungeon the player has not finished
//  is walked into as soon as its land is open, except for kTrainSeconds after
//  a defeat, spent on the planet (a won dungeon ends that rest). Once nothing
//  is left to pay, the gate to the next planet is taken as soon as every
//  dungeon here is won; until then affordable skills are bought, resources for
//  the cheapest hero skill gathered while still resting after a defeat, then
//  an unfinished dungeon is entered, else a finished dungeon. In a dungeon the
//  bot fights instead (AutoplayFight.cpp): it stands its ground while the
//  hero shoots (stepping away costs more volleys than it saves health),
//  walks toward enemies that stay out of its reach, picks up gold left lying,
//  and walks through the opened gate into the next arena. On the level-up page it takes the card
//  worth most to it (AutoplayPowerUps.cpp): a heal when badly hurt, more
//  arrows forward, more health. When a level ends it starts the next one as
//  the end page's button would. A target the hero makes no progress on for
//  kStuckSeconds (it neither closes in, nor gathers, pays or trades: a cliff,
//  the sea, a node out of its reach) is skipped for kAvoidSeconds. The report
//  keeps a timeline of the levels and arenas entered and of each win or defeat.
class Autoplay {
public:
    static constexpr int kVirtualPad = 901;
    static constexpr double kThinkInterval = 0.25;  // game seconds
    static constexpr float kArrivedDistance = 0.5f;
    static constexpr double kStuckSeconds = 3.0;
    static constexpr double kAvoidSeconds = 30.0;
    static constexpr int kSkillLevelCap = 5;
    static constexpr int kHeroSkillLevelCap = 10;  // strength, power
    // Metres from a gate's centre the hero keeps when passing: a teleport gate takes
    // the hero at a touch, and a think's walk is most of a metre; a gold gate is
    // only a door, whose walk through starts a little farther out than this.
    static constexpr float kGateClearance = 2.4f;
    static constexpr float kGoldGateClearance = 1.9f;
    static constexpr double kTrainSeconds = 240.0;        // after a defeat: planet work before the next dungeon
    static constexpr float kCloseEnough = 3.5f;           // metres: closing in stops this near an enemy
    static constexpr double kStandSeconds = 1.2;          // standing at least this long lets the bow fire
    static constexpr double kCloseInSeconds = 1.0;        // each walk toward enemies out of reach
    static constexpr double kIdleShootingSeconds = 2.0;   // standing without shooting this long: close in
    static constexpr int kGoldWaves = 3;                  // gold-dungeon waves a visit plays before leaving
    static constexpr float kLeaveHealthShare = 0.35f;     // below this share of its health the hero leaves
    static constexpr double kGoldRestSeconds = 60.0;      // after leaving a gold dungeon: planet work first
    static constexpr double kStalledFightSeconds = 30.0;  // no enemy falls this long: move in, or leave a gold dungeon
    static constexpr double kLevelEndSeconds = 8.0;  // a win or a defeat with no end page to press: then the next level

    explicit Autoplay(Engine& engine);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // The stick for a hero at `hero` heading for `target`: the direction in
    // the hero's body frame (x right, y forward on the stick), zero when arrived.
    static glm::vec2 StickToward(const PlayerController& hero, const glm::vec3& target);
    // `stick` bent around the teleport gates near the hero but the one at `target`,
    // so that it passes them instead of stepping into one on its way elsewhere.
    static glm::vec2 AroundGates(const PlayerController& hero, glm::vec2 stick, const glm::vec3& target);
    // The kind `event` lacks most for this stock, in hits; none when nothing is lacking.
    static std::optional<ResourceType> WantedResource(const UnlockEvent& event, const Cost& stock);
    static std::optional<ResourceType> WantedResource(const Cost& owed, const Cost& stock);

    // What the bot is doing, and when it waits, for what (the report's "bot" section).
    nlohmann::ordered_json Report() const;

private:
    enum class Activity {
        NoHero,
        Paying,
        Buying,
        Converting,
        Gathering,
        Waiting,
        Done,
        Teleporting,
        Fighting,
        Closing,
        Advancing,
        CollectingGold,
        GoldDungeon,
        LevelEnded
    };
    struct Plan {
        Activity activity = Activity::NoHero;
        glm::vec3 point{0.0f};
        bool hasPoint = false;
        ObjectRef<BaseBuilding> building;  // buying or converting here
        std::string detail;                // in words, for the report
        std::optional<ResourceType> kind;  // gathering this kind; none: any kind
        bool straight = false;             // walked straight at, not bent round the gates
    };
    struct Avoided {
        glm::vec3 point;
        double until;
    };

    static Plan Idle(Activity activity, std::string detail);
    static Plan Toward(Activity activity, const glm::vec3& point, std::string detail,
                       std::optional<ResourceType> kind = std::nullopt);
    static Plan AtBuilding(Activity activity, BaseBuilding& building, std::string detail);
    void Think();
    void NotePause(const GameController* game);
    Plan Decide(const PlayerController& hero);
    std::optional<Plan> PayPlan(const glm::vec3& at, const Cost& stock) const;
    std::optional<Plan> SkillPlan(const Cost& stock) const;
    std::optional<Plan> ConvertPlan(const UnlockEvent& event, const Cost& stock, int goldOnItsWay) const;
    std::optional<Plan> GatherPlan(const PlayerController& hero, const UnlockEvent* event, const Cost& stock) const;
    std::optional<Plan> HeroSkillGatherPlan(const PlayerController& hero, const Cost& stock) const;
    // The nearest node of the kind `owed` lacks most; `forWhat` names the purpose in the report.
    std::optional<Plan> GatherFor(const PlayerController& hero, const Cost& owed, const Cost& stock,
                                  const std::string& forWhat) const;
    // A teleport gate to walk into; `onlyUnfinished`: only one whose dungeon is still to be won.
    std::optional<Plan> GatePlan(const PlayerController& hero, bool onlyUnfinished) const;
    // The gate to the next planet, once every dungeon of this planet is won.
    std::optional<Plan> PlanetGatePlan() const;
    // The walk into or out of a gold dungeon through its gate.
    static Plan ThroughGoldGate(const PlayerController& hero, const TeleportGateGold& gate, bool entering,
                                std::string detail);
    // A gold gate to walk into; `training`: also when this planet's gold dungeon has been played enough.
    std::optional<Plan> GoldGatePlan(const PlayerController& hero, const Episode& planet, bool training) const;
    // Inside a gold dungeon: its waves, then the way out.
    Plan GoldDungeonPlan(const PlayerController& hero, const SpawnManager& spawner, const Episode& planet);
    static Episode* CurrentPlanet();
    // The middle of the arena's floor; none for a level without an arena ground.
    static std::optional<glm::vec3> ArenaMiddle(const BaseDungeon& arena);
    // The next corner of the way to `goal` round the rocks of `arena`.
    glm::vec3 WaypointToward(const BaseDungeon* arena, const glm::vec3& from, const glm::vec3& goal) const;
    // In a dungeon level: the fight in the current arena, or the way on.
    Plan FightPlan(const PlayerController& hero, const SpawnManager& spawner, const BaseDungeon* arena);
    // True once the hero has fought kStalledFightSeconds without an enemy falling.
    bool IsFightStalled() const;
    std::optional<Plan> WayOnPlan(const PlayerController& hero, const SpawnManager& spawner,
                                  const BaseDungeon* arena) const;
    // Starts the next level a moment after a win or a defeat; true while the level has ended.
    bool HandleLevelEnd();
    static BaseDungeon* CurrentArenaOf(BaseEpisode& level);
    glm::vec2 Act(PlayerController& hero, const Plan& plan);
    // Presses the open panel's button; true when the building took it.
    bool PressButton(const PlayerController& hero, BaseBuilding& building);
    // On the level-up page: takes the card worth most to the hero; false when the page is not open.
    bool ChoosePowerUp(const PlayerController* hero);
    bool IsAvoided(const glm::vec3& point) const;
    static float SurfaceDistance(const PlayerController& hero, const glm::vec3& point);
    // True while the hero makes progress on `point`; false once it is given up.
    bool WatchProgress(const PlayerController& hero, const glm::vec3& point);
    void Record(const Plan& plan);
    // A line of the report's timeline: what happened at this game time.
    void Note(std::string what);
    // The level the hero is in, in words: a planet, a dungeon's arena or a gold dungeon wave.
    std::string WhereNow() const;
    static const char* Name(Activity activity);

    std::vector<Avoided> _avoided;
    glm::vec3 _watched{0.0f};
    float _bestDistance = 0.0f;
    double _progressAt = 0.0;
    double _workedAt = 0.0;  // the last gather, payment, purchase or conversion
    std::vector<Subscription> _work;

    Plan _plan;
    std::map<std::string, double> _secondsBy;  // game seconds spent on each activity
    std::map<std::string, int> _skillsBought;
    std::map<std::string, int> _powerUpsTaken;  // level-up cards, by name
    int _inputConverted = 0;                    // wood and stone handed to conversion buildings
    std::optional<double> _finishedAt;
    enum class FightMove { Stand, CloseIn };
    FightMove _fightMove = FightMove::Stand;
    double _fightMoveSince = 0.0;
    double _lastShotAt = 0.0;   // the last think tick the hero was shooting
    int _enemiesSeen = -1;      // enemies alive at the last count...
    double _enemyFellAt = 0.0;  // ...and when that count last changed
    std::optional<double> _levelEndedAt;
    double _trainUntil = 0.0;                 // no new dungeon before this game time
    std::map<std::string, int> _levelsEnded;  // "Win", "Fail"
    int _teleports = 0;
    std::vector<std::pair<double, std::string>> _timeline;  // level starts and ends, with their game time
    std::string _lastWhere;
    double _goldRestUntil = 0.0;  // no gold dungeon before this game time
    bool _leavingGold = false;    // on the way out of a gold dungeon

    Engine& _engine;
    Engine::SystemId _system = 0;
    double _nextThink = 0.0;
    std::optional<double> _pausedSince;  // game time the level last stopped for a page
    double _longestPause = 0.0;
};

}  // namespace tavrill
