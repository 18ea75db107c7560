/*
 * A bot that plays the game through a virtual gamepad and direct calls to the buildings' buttons.
 * At a fixed interval Think answers any page that stops the game, makes a Plan for the place the
 * hero is in, and lets Act turn it into a stick direction. On the planet, Decide chooses between
 * paying, buying, converting, gathering and gates. WatchProgress puts points the hero cannot get
 * closer to on _avoided, which the planners skip for a while. Record, Note and NotePause collect
 * what Report adds to the exit report.
 */
#include "app/Autoplay.h"

#include <cmath>
#include <limits>
#include <sstream>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/characters/PlayerController.h"
#include "game/economy/BaseResource.h"
#include "game/economy/BuildingConversion.h"
#include "game/economy/BuildingSkill.h"
#include "game/economy/EconomyUtil.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/testbed/ArenaTestbed.h"
#include "game/ui/OpenPage.h"
#include "game/ui/SceneSearch.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonEpisode.h"
#include "game/world/Episode.h"
#include "game/world/SpawnManager.h"
#include "game/world/TeleportGate.h"
#include "game/world/UnlockEvent.h"

namespace tavrill {

namespace {

constexpr int kBotOrder = -1100;       // before Input applies the frame's injections
constexpr float kClosingStep = 0.25f;  // metres nearer that count as progress
constexpr int kGoldHitShare = 10;      // a gold hit yields a tenth of a wood or stone hit
constexpr int kMinimumConversion = BuildingConversion::kInputPerGold;

// The values are positional: gold, stone, wood, key. Elsewhere wood is usually named before stone,
// so take care when editing this line.
Cost Owed(const UnlockEvent& event) {
    const Cost& total = event.UnlockCost;
    const Cost& paid = event.PaidCost;
    return {total.Gold - paid.Gold, total.Stone - paid.Stone, total.Wood - paid.Wood, total.Key - paid.Key};
}

// Shown, not yet unlocked, and still owed something the hero can come by
// (keys are not gathered: an event owing keys the hero lacks is left aside).
bool IsOpen(const UnlockEvent& event, const Cost& stock) {
    return !event.Unlocked && event.GetGameObject()->ActiveInHierarchy() && !event.IsFullyPaid() &&
           Owed(event).Key <= stock.Key;
}

bool Covers(const Cost& stock, const Cost& owed) {
    return stock.Gold >= owed.Gold && stock.Wood >= owed.Wood && stock.Stone >= owed.Stone && stock.Key >= owed.Key;
}

// Weighs gold, wood and stone alike and leaves keys out: 5 gold, 20 wood and 1 key make 25.
int Total(const Cost& c) { return c.Gold + c.Wood + c.Stone; }

// The open event the hero is closest to affording: the least still owed.
const UnlockEvent* CheapestEvent(const Cost& stock) {
    const UnlockEvent* cheapest = nullptr;
    // The comparison is strict, so of two events owing the same total the first in the list stays.
    // The stock matters here only for the keys; the rest is compared by what is owed, not by what
    // the hero lacks.
    for (UnlockEvent* event : EnabledInScene<UnlockEvent>())
        if (IsOpen(*event, stock) && (!cheapest || Total(Owed(*event)) < Total(Owed(*cheapest)))) cheapest = event;
    return cheapest;
}

// Names only what the stock does not cover. Owing 50 gold and 30 wood with 20 gold and 40 wood in
// stock, event 7 reads "unlock event 7 (lacks 30 gold)". Keys are not listed, because IsOpen has
// already dropped events whose keys the hero lacks.
std::string Lacking(const UnlockEvent& event, const Cost& stock) {
    const Cost owed = Owed(event);
    std::ostringstream text;
    text << "unlock event " << event.Id << " (lacks";
    auto add = [&text](int lack, const char* what) {
        if (lack > 0) text << ' ' << lack << ' ' << what;
    };
    add(owed.Gold - stock.Gold, "gold");
    add(owed.Wood - stock.Wood, "wood");
    add(owed.Stone - stock.Stone, "stone");
    text << ')';
    return text.str();
}

bool IsGatherable(const BaseResource& node) {
    return node.HasResource() && !node.IsRespawning() && node.GetGameObject()->ActiveInHierarchy();
}

bool IsGathering(const PlayerController& hero) {
    return hero.CurrentStateType() == StateType::ResourceGether ||
           hero.CurrentStateType() == StateType::MoveResourceGether;
}

bool IsUsable(const BaseBuilding& building) {
    return building.IsEnabled() && building.GetGameObject()->ActiveInHierarchy();
}

bool IsGatheringSkill(OfferType offer) { return offer == OfferType::WoodCutting || offer == OfferType::StoneMining; }

// Skills that make the hero stronger in a fight: more health, harder arrows.
// Agility is left alone: a level adds a twentieth of a shot a second, for the
// price of a strength level's eighty health.
bool IsHeroSkill(OfferType offer) { return offer == OfferType::Strength || offer == OfferType::Power; }

// The input a conversion building takes from the hero's stock.
int InputOf(const BuildingConversion& building, const Cost& stock) {
    // Any offer other than StoneToGold is taken to consume wood; NeedOf makes the same split, so
    // the two must change together.
    return building.Offer == OfferType::StoneToGold ? stock.Stone : stock.Wood;
}

int NeedOf(const BuildingConversion& building, const Cost& owed) {
    return std::max(0, building.Offer == OfferType::StoneToGold ? owed.Stone : owed.Wood);
}

// The gold the running conversions will still pay: a step turns ten input a
// level into a gold a level, and stops below one more step.
int GoldOnItsWay() {
    int gold = 0;
    for (BuildingConversion* building : EnabledInScene<BuildingConversion>()) {
        if (!building->IsConversionActive()) continue;
        // A level of zero counts as one, which also keeps the division below from dividing by
        // zero.
        const int rate = std::max(1, building->SkillLevel());
        // The integer division counts whole steps. At level 2 with 45 input left a step takes 20
        // and pays 2, so two steps give 4 gold and the last 5 input pay nothing.
        gold += rate * (building->InputAmount / (kMinimumConversion * rate));
    }
    return gold;
}

// The hero skill below its cap with the lowest price.
const BuildingSkill* CheapestHeroSkill() {
    const BuildingSkill* cheapest = nullptr;
    for (BuildingSkill* building : EnabledInScene<BuildingSkill>()) {
        if (!IsUsable(*building) || !IsHeroSkill(building->Offer) ||
            building->SkillLevel() >= Autoplay::kHeroSkillLevelCap)
            continue;
        // Prices are compared as the plain sum of gold, wood and stone, whatever the hero has in
        // stock.
        if (!cheapest || Total(building->Cost) < Total(cheapest->Cost)) cheapest = building;
    }
    return cheapest;
}

// The gold dungeon pays in gold: worth a visit when gold is what the next hero skill lacks.
bool LacksGoldForHeroSkill(const Cost& stock) {
    const BuildingSkill* cheapest = CheapestHeroSkill();
    return cheapest && stock.Gold < cheapest->Cost.Gold;
}

// A node this near a teleport gate is left alone: a step too far on the way to it is a trip through the gate.
bool IsBesideGate(const glm::vec3& point) {
    constexpr float kGateKeepOff = 3.2f;  // metres
    for (TeleportGate* gate : EnabledInScene<TeleportGate>())
        if (gate->GetGameObject()->ActiveInHierarchy() &&
            glm::distance(gate->GetTransform().Position(), point) < kGateKeepOff)
            return true;
    return false;
}

std::string NameOf(const Component& component) { return component.GetGameObject()->Name(); }

}  // namespace

// Null when there is no game or level yet, and also when the current episode is of another class,
// such as a dungeon. Callers have to test for it.
Episode* Autoplay::CurrentPlanet() {
    GameController* game = GameController::Instance.Get();
    LevelController* level = game ? game->LevelController() : nullptr;
    return level ? dynamic_cast<Episode*>(level->CurrentEpisode.Get()) : nullptr;
}

// Null for a level that is neither kind, and possibly also for one that has no current arena.
BaseDungeon* Autoplay::CurrentArenaOf(BaseEpisode& level) {
    if (auto* dungeons = dynamic_cast<DungeonEpisode*>(&level)) return dungeons->CurrentDungeon.Get();
    if (auto* testbed = dynamic_cast<ArenaTestbed*>(&level)) return testbed->Arena.Get();
    return nullptr;
}

// Returns true for as long as the game stays in Win or Fail. The first call notes the end, and a
// later one, kLevelEndSeconds on, asks for the next level; leaving the state resets _levelEndedAt
// for the next end.
bool Autoplay::HandleLevelEnd() {
    GameController* game = GameController::Instance.Get();
    // A missing game counts as Menu and returns below, so the rest of the method can use `game`
    // without a test.
    const GameState state = game ? game->CurrentState() : GameState::Menu;
    if (state != GameState::Win && state != GameState::Fail) {
        _levelEndedAt.reset();
        return false;
    }
    const double now = _engine.Now();
    if (!_levelEndedAt) {
        _levelEndedAt = now;
        ++_levelsEnded[std::string(ToString(state))];
        const PlayerController* hero = game->SpawnManager() ? game->SpawnManager()->InstantiatedPlayer.Get() : nullptr;
        Note(std::string(ToString(state)) + " in " + WhereNow() +
             (hero ? ", hero health " + std::to_string(static_cast<int>(hero->PlayerInfo.Health)) : ""));
        // A lost dungeon sends the hero back to the planet to grow stronger first
        // (a fall in the gold dungeon only ends that visit).
        LevelController* levels = game->LevelController();
        const BaseEpisode* level = levels ? levels->CurrentEpisode.Get() : nullptr;
        // Losing a dungeon starts a training period that Decide reads from _trainUntil, and
        // winning one clears it. Other kinds of level leave it as it was.
        if (level && level->EpisodeType == EpisodeType::Dungeon)
            _trainUntil = state == GameState::Fail ? now + kTrainSeconds : 0.0;
    }
    if (now - *_levelEndedAt >= kLevelEndSeconds) {
        // Subtracting infinity from the time gives minus infinity, which never reaches the delay.
        // The value still counts as set, so the end is not noted twice either.
        _levelEndedAt = std::numeric_limits<double>::infinity();  // asked once
        game->LoadLevel();
    }
    return true;
}

Autoplay::Autoplay(Engine& engine) : _engine(engine) {
    _system = engine.AddSystem(
        Stage::FrameStart, [this] { Think(); }, kBotOrder);
    // Gathering and spending both stamp _workedAt. WatchProgress reads it, so a hero who stands
    // still to chop or to pay is not taken for stuck.
    auto worked = [this] { _workedAt = _engine.Now(); };
    auto gathered = [worked](PlayerController*, glm::vec3, int) { worked(); };
    _work.push_back(PlayerController::WoodGetheredEvent.Subscribe(gathered));
    _work.push_back(PlayerController::StoneGetheredEvent.Subscribe(gathered));
    _work.push_back(PlayerController::GoldGetheredEvent.Subscribe(gathered));
    _work.push_back(PlayerController::WoodConsumeEvent.Subscribe(worked));
    _work.push_back(PlayerController::StoneConsumeEvent.Subscribe(worked));
    _work.push_back(PlayerController::GoldConsumeEvent.Subscribe(worked));
}

// The system calls Think on this object, so it has to be removed before the object is gone. The
// engine must outlive the bot.
Autoplay::~Autoplay() { _engine.RemoveSystem(_system); }

// Gives a direction of length one in the hero's own axes, sideways in x and forward in y, or zero
// once the hero has arrived.
glm::vec2 Autoplay::StickToward(const PlayerController& hero, const glm::vec3& target) {
    const Transform& body = hero.GetTransform();
    // Flattened against the planet's own up, not the body's: the body tilts
    // with the ground, and for a target across the planet that tilt would
    // swing the far target's depth into the heading.
    const glm::vec3 chord = target - body.Position();
    const glm::vec3 up = body.Position() - hero.PlanetCentre();
    const float height = glm::length(up);
    // Takes out the part of the chord that points along `up`. As `up` is not normalised, the
    // division is by the height squared: with up (0, 10, 0) and chord (3, -4, 0) the factor is
    // -0.4 and (3, 0, 0) remains. Near the centre there is no usable up, so the chord is used as
    // it is.
    const glm::vec3 level = height > 1e-3f ? chord - up * (glm::dot(chord, up) / (height * height)) : chord;
    // The flattened length alone is not enough: it is also close to zero for a point on the far
    // side of the planet. The chord has to be short as well.
    if (glm::length(level) < kArrivedDistance && glm::length(chord) < 4.0f * kArrivedDistance) return glm::vec2(0.0f);
    const glm::vec3 local = body.InverseTransformDirection(level);
    const glm::vec2 flat(local.x, local.z);
    const float length = glm::length(flat);
    if (length < 1e-4f) return glm::vec2(0.0f, 1.0f);  // straight across the planet: any way leads there
    return flat / length;
}

std::optional<ResourceType> Autoplay::WantedResource(const UnlockEvent& event, const Cost& stock) {
    return WantedResource(Owed(event), stock);
}

// Picks the resource that needs the most hits, with lacking gold weighted tenfold. Lacking 3 gold,
// 20 wood and 25 stone compares 30, 20 and 25 and gives gold; with 2 gold lacking it would be
// stone. Ties go to gold, then stone. Nothing is returned when the stock covers it all.
std::optional<ResourceType> Autoplay::WantedResource(const Cost& owed, const Cost& stock) {
    const int woodHits = owed.Wood - stock.Wood;
    const int stoneHits = owed.Stone - stock.Stone;
    const int goldHits = (owed.Gold - stock.Gold) * kGoldHitShare;
    if (goldHits > 0 && goldHits >= woodHits && goldHits >= stoneHits) return ResourceType::Gold;
    if (stoneHits > 0 && stoneHits >= woodHits) return ResourceType::Stone;
    if (woodHits > 0) return ResourceType::Tree;
    return std::nullopt;
}

// ---- deciding -------------------------------------------------------------------

Autoplay::Plan Autoplay::Idle(Activity activity, std::string detail) {
    Plan plan;
    plan.activity = activity;
    plan.detail = std::move(detail);
    return plan;
}

Autoplay::Plan Autoplay::Toward(Activity activity, const glm::vec3& point, std::string detail,
                                std::optional<ResourceType> kind) {
    Plan plan = Idle(activity, std::move(detail));
    plan.point = point;
    plan.hasPoint = true;
    plan.kind = kind;
    return plan;
}

// Besides the point to walk to, the plan keeps the building itself, so that Act can press its
// button once the panel is open.
Autoplay::Plan Autoplay::AtBuilding(Activity activity, BaseBuilding& building, std::string detail) {
    Plan plan = Toward(activity, building.GetTransform().Position(), std::move(detail));
    plan.building.Reset(&building);
    return plan;
}

// The first step that yields a plan wins, so the order of these lines is the bot's order of
// priorities. Paying comes ahead of buying skills, and gathering starts only when nothing can be
// paid, bought or converted.
Autoplay::Plan Autoplay::Decide(const PlayerController& hero) {
    // After a lost dungeon the hero stays to grow stronger, so the gate is not tried first. It is
    // still tried further down, once no event is open and there is nothing left to buy or gather
    // for.
    const bool training = _engine.Now() < _trainUntil;
    if (!training)
        if (std::optional<Plan> gate = GatePlan(hero, true)) return *gate;
    const Cost stock = hero.Resources();
    if (std::optional<Plan> pay = PayPlan(hero.GetTransform().Position(), stock)) return *pay;
    const UnlockEvent* event = CheapestEvent(stock);
    const Episode* planet = CurrentPlanet();
    if (!event) {
        // Keeps the first moment at which no open event was left; later ones do not move it.
        if (!_finishedAt) _finishedAt = _engine.Now();
        if (std::optional<Plan> planetGate = PlanetGatePlan()) return *planetGate;
        if (std::optional<Plan> skill = SkillPlan(stock)) return *skill;
        if (planet && training && LacksGoldForHeroSkill(stock))
            if (std::optional<Plan> gold = GoldGatePlan(hero, *planet, true)) return *gold;
        if (training)
            if (std::optional<Plan> gather = HeroSkillGatherPlan(hero, stock)) return *gather;
        if (std::optional<Plan> gate = GatePlan(hero, true)) return *gate;
        if (planet)
            if (std::optional<Plan> gold = GoldGatePlan(hero, *planet, false)) return *gold;
        if (std::optional<Plan> gate = GatePlan(hero, false)) return *gate;
        return Idle(Activity::Done, "every unlock event the hero can pay is unlocked");
    }
    if (std::optional<Plan> skill = SkillPlan(stock)) return *skill;
    const int goldOnItsWay = GoldOnItsWay();
    if (std::optional<Plan> convert = ConvertPlan(*event, stock, goldOnItsWay)) return *convert;
    // Gold still being made is counted as if in stock, so the hero does not mine for it. Owing 10
    // gold with 4 in stock and 6 on the way, there is nothing to gather and the plan becomes
    // Waiting.
    Cost expected = stock;
    expected.Gold += goldOnItsWay;
    if (std::optional<Plan> gather = GatherPlan(hero, event, expected)) return *gather;
    if (goldOnItsWay > 0)
        return Idle(Activity::Waiting,
                    std::to_string(goldOnItsWay) + " gold from the conversion buildings for " + Lacking(*event, stock));
    return Idle(Activity::Waiting, "a resource node to regrow for " + Lacking(*event, stock));
}

// Picks the nearest event the stock covers in full, not the cheapest. An event that could be paid
// only in part is left to the gathering steps.
std::optional<Autoplay::Plan> Autoplay::PayPlan(const glm::vec3& at, const Cost& stock) const {
    std::optional<Plan> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (UnlockEvent* event : EnabledInScene<UnlockEvent>()) {
        if (!IsOpen(*event, stock) || !Covers(stock, Owed(*event))) continue;
        const glm::vec3 point = event->GetTransform().Position();
        const float d = glm::distance(at, point);
        if (IsAvoided(point) || d >= bestDistance) continue;
        bestDistance = d;
        best = Toward(Activity::Paying, point, "unlock event " + std::to_string(event->Id));
    }
    return best;
}

std::optional<Autoplay::Plan> Autoplay::SkillPlan(const Cost& stock) const {
    for (BuildingSkill* building : EnabledInScene<BuildingSkill>()) {
        if (!IsUsable(*building) || !(IsGatheringSkill(building->Offer) || IsHeroSkill(building->Offer))) continue;
        // Hero skills and gathering skills have separate caps. The first building that passes is
        // taken, so the list order decides between several affordable ones.
        const int cap = IsHeroSkill(building->Offer) ? kHeroSkillLevelCap : kSkillLevelCap;
        if (building->SkillLevel() >= cap || !EconomyUtil::HasResources(stock, building->Cost)) continue;
        const glm::vec3 point = building->GetTransform().Position();
        if (IsAvoided(point)) continue;
        return AtBuilding(Activity::Buying, *building,
                          std::string(ToString(building->Offer)) + " level " +
                              std::to_string(building->SkillLevel() + 1) + " at " + NameOf(*building));
    }
    return std::nullopt;
}

// Gold is what the event lacks: wood or stone it does not need is turned into gold.
std::optional<Autoplay::Plan> Autoplay::ConvertPlan(const UnlockEvent& event, const Cost& stock,
                                                    int goldOnItsWay) const {
    const Cost owed = Owed(event);
    // Gold the running conversions will pay is subtracted, so input is not spent on gold that is
    // already coming.
    const int lack = owed.Gold - stock.Gold - goldOnItsWay;
    if (lack <= 0) return std::nullopt;
    BuildingConversion* best = nullptr;
    // Starting one below the minimum makes the strict comparison demand at least a full
    // conversion. With ten input per gold, 50 wood in stock and 30 owed leave a surplus of 20,
    // which qualifies; 12 stone with 5 owed leave 7, which does not.
    int bestSurplus = kMinimumConversion - 1;
    for (BuildingConversion* building : EnabledInScene<BuildingConversion>()) {
        if (!IsUsable(*building) || IsAvoided(building->GetTransform().Position())) continue;
        const int surplus = InputOf(*building, stock) - NeedOf(*building, owed);
        if (surplus > bestSurplus) bestSurplus = surplus, best = building;
    }
    if (!best) return std::nullopt;
    return AtBuilding(Activity::Converting, *best,
                      std::string(ToString(best->Offer)) + " at " + NameOf(*best) + " for " + Lacking(event, stock));
}

std::optional<Autoplay::Plan> Autoplay::GatherPlan(const PlayerController& hero, const UnlockEvent* event,
                                                   const Cost& stock) const {
    if (!event) return std::nullopt;
    return GatherFor(hero, Owed(*event), stock, Lacking(*event, stock));
}

// Once the planet is unlocked a lost dungeon is a reason to grow stronger:
// the bot gathers for the cheapest hero skill.
std::optional<Autoplay::Plan> Autoplay::HeroSkillGatherPlan(const PlayerController& hero, const Cost& stock) const {
    const BuildingSkill* cheapest = CheapestHeroSkill();
    if (!cheapest) return std::nullopt;
    return GatherFor(hero, cheapest->Cost, stock,
                     std::string(ToString(cheapest->Offer)) + " level " + std::to_string(cheapest->SkillLevel() + 1));
}

// Finds in one pass both the nearest node of the wanted kind and the nearest of any kind. Nodes
// that are avoided, regrowing or close to a gate count for neither. Returns nothing when the stock
// already covers what is owed.
std::optional<Autoplay::Plan> Autoplay::GatherFor(const PlayerController& hero, const Cost& owed, const Cost& stock,
                                                  const std::string& forWhat) const {
    const std::optional<ResourceType> wanted = WantedResource(owed, stock);
    if (!wanted) return std::nullopt;
    const glm::vec3 at = hero.GetTransform().Position();
    const BaseResource* nearest = nullptr;
    const BaseResource* nearestAny = nullptr;
    float best = std::numeric_limits<float>::max();
    float bestAny = best;
    for (BaseResource* node : EnabledInScene<BaseResource>()) {
        const glm::vec3 point = node->GetTransform().Position();
        if (!IsGatherable(*node) || IsAvoided(point) || IsBesideGate(point)) continue;
        const float d = glm::distance(at, point);
        if (node->GetRosurceType() == *wanted && d < best) best = d, nearest = node;
        if (d < bestAny) bestAny = d, nearestAny = node;
    }
    const std::string kind(ToString(*wanted));
    if (nearest)
        return Toward(Activity::Gathering, nearest->GetTransform().Position(),
                      kind + " at " + NameOf(*nearest) + " for " + forWhat, wanted);
    // This plan carries no resource kind, which tells Act to accept whatever node the hero swings
    // at.
    if (nearestAny)
        return Toward(Activity::Gathering, nearestAny->GetTransform().Position(),
                      "anything at " + NameOf(*nearestAny) + " (no " + kind + " node to gather) for " + forWhat);
    return std::nullopt;
}

// ---- acting ---------------------------------------------------------------------

void Autoplay::Think() {
    // Runs each frame but works only once per interval. Between thinks no new stick values are
    // injected.
    if (_engine.Now() < _nextThink) return;
    _nextThink = _engine.Now() + kThinkInterval;
    GameController* game = GameController::Instance.Get();
    NotePause(game);
    const bool levelEnded = HandleLevelEnd();  // noted before the end page is answered
    SpawnManager* spawner = game ? game->SpawnManager() : nullptr;
    PlayerController* hero = spawner ? spawner->InstantiatedPlayer.Get() : nullptr;
    // A page that stops the game: the best level-up card, else the page's first choice.
    if (ChoosePowerUp(hero) || OpenPage::PressFirstChoice()) return;
    LevelController* levels = game ? game->LevelController() : nullptr;
    BaseEpisode* level = levels ? levels->CurrentEpisode.Get() : nullptr;
    // A new place goes on the timeline once, when it differs from the last one noted.
    if (std::string where = WhereNow(); where != _lastWhere) {
        Note(where);
        _lastWhere = std::move(where);
    }
    Plan plan;
    // The order matters: an ended level may still have a hero and a dungeon around it. Past the
    // test for a hero, `spawner` is set as well, because the hero was reached through it.
    if (levelEnded)
        plan = Idle(Activity::LevelEnded, "the next level starts as the end page's button would");
    else if (!hero)
        plan = Idle(Activity::NoHero, "no hero in the scene");
    else if (level && level->EpisodeType == EpisodeType::Dungeon)
        plan = FightPlan(*hero, *spawner, CurrentArenaOf(*level));
    else if (Episode* planet = CurrentPlanet(); planet && planet->IsInGoldDungeon())
        plan = GoldDungeonPlan(*hero, *spawner, *planet);
    else {
        _leavingGold = false;
        _enemiesSeen = -1;
        plan = Decide(*hero);
    }
    const glm::vec2 stick = hero && plan.activity != Activity::LevelEnded ? Act(*hero, plan) : glm::vec2(0.0f);
    Record(plan);
    Input& input = Input::Current();
    // Injected even when it is zero, since that is what lets go of the stick.
    input.InjectGamepadAxis(kVirtualPad, GamepadAxis::LeftX, stick.x);
    // Plans use positive y for forward, while a gamepad's vertical axis is negative when pushed
    // up.
    input.InjectGamepadAxis(kVirtualPad, GamepadAxis::LeftY, -stick.y);
}

// Turns the plan into a stick direction, with zero meaning stand still. It also changes state: it
// feeds WatchProgress and may press a building's button.
glm::vec2 Autoplay::Act(PlayerController& hero, const Plan& plan) {
    if (!plan.hasPoint) return glm::vec2(0.0f);
    // The point has just been put on the avoided list. The hero stands for this think, and the
    // next one chooses another target.
    if (!WatchProgress(hero, plan.point)) return glm::vec2(0.0f);
    const Episode* planet = CurrentPlanet();
    if (BaseBuilding* building = plan.building.Get(); building && planet && planet->ShownBuilding() == building) {
        // A successful press counts as work. If presses keep failing, the stuck timer runs on and
        // the building is avoided for a while.
        if (PressButton(hero, *building)) _workedAt = _engine.Now();
        return glm::vec2(0.0f);  // standing by the open panel
    }
    // Swinging at a node of the kind it is after (any kind when nothing is short), the hero stands.
    if (const BaseResource* node = hero.TargetResource();
        IsGathering(hero) && node && plan.activity == Activity::Gathering) {
        // A node of another kind does not hold the hero up: the stick keeps pushing toward the
        // planned one.
        if (!plan.kind || *plan.kind == node->GetRosurceType()) return glm::vec2(0.0f);
    }
    const glm::vec2 stick = StickToward(hero, plan.point);
    return plan.straight ? stick : AroundGates(hero, stick, plan.point);
}

bool Autoplay::PressButton(const PlayerController& hero, BaseBuilding& building) {
    if (auto* skill = dynamic_cast<BuildingSkill*>(&building)) {
        // Success is judged by whether the level rose, so a click that bought nothing returns
        // false and does not count as work.
        const int before = skill->SkillLevel();
        skill->OnBuyButtonClicked();
        if (skill->SkillLevel() == before) return false;
        // Stores the level reached, not the number of purchases.
        _skillsBought[std::string(ToString(skill->Offer))] = skill->SkillLevel();
        return true;
    }
    auto* conversion = dynamic_cast<BuildingConversion*>(&building);
    if (!conversion) return false;
    // The panel offers a conversion only while the hero holds at least ten of the input.
    const int input = conversion->Offer1Input();
    if (InputOf(*conversion, hero.Resources()) < std::max(input, kMinimumConversion)) return false;
    conversion->Offer1ButtonClicked();
    _inputConverted += input;
    return true;
}

// Targets are matched by position, within a centimetre, so no pointer to a node or building that
// may be gone is kept. Entries past their time are ignored here and removed in WatchProgress.
bool Autoplay::IsAvoided(const glm::vec3& point) const {
    for (const Avoided& a : _avoided)
        if (a.until > _engine.Now() && glm::distance(a.point, point) < 0.01f) return true;
    return false;
}

// Along the ground: straight-line distance hardly changes near a point across the planet.
float Autoplay::SurfaceDistance(const PlayerController& hero, const glm::vec3& point) {
    const glm::vec3 centre = hero.PlanetCentre();
    const glm::vec3 from = hero.GetTransform().Position() - centre;
    const glm::vec3 to = point - centre;
    const float radius = glm::length(from);
    // At the centre of the planet there is no angle to measure, so the straight distance stands
    // in.
    if (radius < 1e-3f || glm::length(to) < 1e-3f) return glm::distance(from, to);
    // Rounding can push the quotient just past 1, where acos gives no number; the clamp prevents
    // that.
    const float cosine = glm::clamp(glm::dot(from, to) / (radius * glm::length(to)), -1.0f, 1.0f);
    // Arc length is radius times angle. At radius 10 a quarter turn is about 15.7 along the ground
    // against 14.1 straight, and half a turn about 31.4 against 20.
    return radius * std::acos(cosine);
}

// Returns true while the walk is worth going on with, and false once, when the target is given up.
bool Autoplay::WatchProgress(const PlayerController& hero, const glm::vec3& point) {
    const double now = _engine.Now();
    const float distance = SurfaceDistance(hero, point);
    const bool newTarget = glm::distance(point, _watched) > 0.01f;
    // Distance is held against the best so far, not the last, so walking to and fro does not count
    // as progress. With a best of 8.0, reaching 7.8 changes nothing and 7.7 restarts the timer.
    // Work done since the last progress restarts it too.
    if (newTarget || distance < _bestDistance - kClosingStep || _workedAt > _progressAt) {
        _watched = point;
        _bestDistance = distance;
        _progressAt = now;
        return true;
    }
    if (now - _progressAt <= kStuckSeconds) return true;
    std::erase_if(_avoided, [now](const Avoided& a) { return a.until <= now; });
    _avoided.push_back({point, now + kAvoidSeconds});
    // Forgetting the point makes it a new target if it is tried again later. Otherwise the old
    // timer would give it up at once.
    _watched = glm::vec3(0.0f);
    return false;
}

// ---- reporting ------------------------------------------------------------------

const char* Autoplay::Name(Activity activity) {
    switch (activity) {
        case Activity::NoHero:
            return "no hero";
        case Activity::Paying:
            return "paying";
        case Activity::Buying:
            return "buying a skill";
        case Activity::Converting:
            return "converting to gold";
        case Activity::Gathering:
            return "gathering";
        case Activity::Waiting:
            return "waiting";
        case Activity::Done:
            return "done";
        case Activity::Teleporting:
            return "walking into a teleport gate";
        case Activity::Fighting:
            return "fighting";
        case Activity::Closing:
            return "closing in";
        case Activity::Advancing:
            return "advancing";
        case Activity::CollectingGold:
            return "collecting gold";
        case Activity::GoldDungeon:
            return "walking through the gold gate";
        case Activity::LevelEnded:
            return "level ended";
    }
    return "?";
}

void Autoplay::Record(const Plan& plan) {
    // Each recorded think adds a whole interval, so these are counted thinks and not measured
    // time. Thinks that only answered a page are not in the sum.
    _secondsBy[Name(plan.activity)] += kThinkInterval;
    _plan = plan;
}

void Autoplay::Note(std::string what) {
    constexpr std::size_t kTimelineLength = 400;
    // Once the timeline is full, later notes are dropped, so a long run keeps its beginning.
    if (_timeline.size() < kTimelineLength) _timeline.emplace_back(_engine.Now(), std::move(what));
}

void Autoplay::NotePause(const GameController* game) {
    if (!game || game->CurrentState() != GameState::Paused) {
        _pausedSince.reset();
        return;
    }
    // The longest pause is updated while the game is still paused, so one that lasts to the end of
    // the run is counted too. It is sampled once per think and is no finer than that interval.
    if (!_pausedSince) _pausedSince = _engine.Now();
    _longestPause = std::max(_longestPause, _engine.Now() - *_pausedSince);
}

// Describes the last recorded plan together with the totals of the run. Values that do not apply,
// such as a target the plan does not have, are written as null so that the keys stay the same.
nlohmann::ordered_json Autoplay::Report() const {
    nlohmann::ordered_json bot;
    bot["longestPause"] = _longestPause;
    bot["activity"] = Name(_plan.activity);
    bot["detail"] = _plan.detail;
    bot["waitingFor"] = _plan.activity == Activity::Waiting ? nlohmann::ordered_json(_plan.detail) : nullptr;
    if (_plan.hasPoint)
        bot["target"] = {_plan.point.x, _plan.point.y, _plan.point.z};
    else
        bot["target"] = nullptr;
    bot["allUnlockedAt"] = _finishedAt ? nlohmann::ordered_json(*_finishedAt) : nullptr;
    bot["secondsBy"] = _secondsBy;
    bot["skillLevelsBought"] = _skillsBought;
    bot["powerUpsTaken"] = _powerUpsTaken;
    bot["inputConverted"] = _inputConverted;
    // Counts the entries on the list at this moment, without those that WatchProgress has already
    // removed.
    bot["skippedTargets"] = _avoided.size();
    bot["levelsEnded"] = _levelsEnded;
    nlohmann::ordered_json timeline = nlohmann::ordered_json::array();
    // Times are rounded to whole seconds, so several notes can share one.
    for (const auto& [at, what] : _timeline) timeline.push_back({{"at", std::round(at)}, {"what", what}});
    bot["timeline"] = timeline;
    return bot;
}

}  // namespace tavrill
