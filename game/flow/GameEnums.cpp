/*
 * Turns the game's enum values into text through one overload of ToString per enum. Each overload
 * holds a constant table of value and name pairs and hands it to Lookup, which does the searching
 * for them all. The results point at string literals, so callers may keep the views for the whole
 * run. The text is more than log output: the names of the power-ups also become their registered
 * names in the ComponentRegistry.
 */
#include "game/flow/GameEnums.h"

#include <array>
#include <utility>

namespace tavrill {

namespace {
// Takes the enum type and the table length from the argument, so tables of different sizes share
// this code. The search goes from front to back and the first match wins, which is cheap enough
// for tables of at most 27 entries.
template <class E, std::size_t N>
std::string_view Lookup(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    for (auto& [e, name] : table)
        if (e == value) return name;
    // Reached by a value without a table entry, such as a new enumerator that was not added or a
    // number cast to the enum. Callers get readable text and never an empty view from this line.
    return "Unknown";
}
}  // namespace

std::string_view ToString(GameState v) {
    // The length is written by hand in this and the following tables. More entries than the length
    // do not compile, but fewer do: the spare places are filled with the enum's zero value and an
    // empty name. Change the number together with the entries.
    static constexpr std::array<std::pair<GameState, std::string_view>, 7> t{{{GameState::Menu, "Menu"},
                                                                              {GameState::Loading, "Loading"},
                                                                              {GameState::Loaded, "Loaded"},
                                                                              {GameState::Playing, "Playing"},
                                                                              {GameState::Paused, "Paused"},
                                                                              {GameState::Win, "Win"},
                                                                              {GameState::Fail, "Fail"}}};
    return Lookup(t, v);
}

std::string_view ToString(MobName v) {
    // The table is static constexpr, so it is built at compile time and not again on each call.
    static constexpr std::array<std::pair<MobName, std::string_view>, 27> t{{
        {MobName::Burrow, "Burrow"},
        {MobName::Cacti, "Cacti"},
        {MobName::Skeleton, "Skeleton"},
        {MobName::CactusBoss, "CactusBoss"},
        {MobName::SkeletonMage, "SkeletonMage"},
        {MobName::DogWowwow, "DogWowwow"},
        {MobName::DragonInferno, "DragonInferno"},
        {MobName::SnakeNaga, "SnakeNaga"},
        {MobName::TrainingDummy, "TrainingDummy"},
        {MobName::Werewolf, "Werewolf"},
        {MobName::Bomb, "Bomb"},
        {MobName::Bloom, "Bloom"},
        {MobName::Blossom, "Blossom"},
        {MobName::Snake, "Snake"},
        {MobName::Wolf, "Wolf"},
        {MobName::HermitKing, "HermitKing"},
        {MobName::Shell, "Shell"},
        {MobName::DragonFire, "DragonFire"},
        {MobName::CatBolt, "CatBolt"},
        {MobName::Worm, "Worm"},
        {MobName::Gloom, "Gloom"},
        {MobName::GolemEarth, "GolemEarth"},
        {MobName::Scorpion, "Scorpion"},
        {MobName::Spore, "Spore"},
        {MobName::SunfloraPixie, "SunfloraPixie"},
        {MobName::StickmanOne, "StickmanOne"},
        {MobName::StickmanTwo, "StickmanTwo"},
    }};
    return Lookup(t, v);
}

std::string_view ToString(PowerUpType v) {
    // RegisterEnums walks the enum from Ricochet to Heal and registers whatever this table
    // returns. The spellings, including AttackSpeedHight and AttackPointHight, are therefore names
    // that data may refer to, and have to change together with it.
    static constexpr std::array<std::pair<PowerUpType, std::string_view>, 16> t{{
        {PowerUpType::Ricochet, "Ricochet"},
        {PowerUpType::BouncingArrow, "BouncingArrow"},
        {PowerUpType::CrossTreeArrow, "CrossTreeArrow"},
        {PowerUpType::SidesAndFrontArrow, "SidesAndFrontArrow"},
        {PowerUpType::TwoFrontArrow, "TwoFrontArrow"},
        {PowerUpType::TwiceFrontAttack, "TwiceFrontAttack"},
        {PowerUpType::BackArrow, "BackArrow"},
        {PowerUpType::HPBoost, "HPBoost"},
        {PowerUpType::AttackSpeedLow, "AttackSpeedLow"},
        {PowerUpType::AttackSpeedHight, "AttackSpeedHight"},
        {PowerUpType::CritChanceLow, "CritChanceLow"},
        {PowerUpType::CritChanceHigh, "CritChanceHigh"},
        {PowerUpType::AttackPointLow, "AttackPointLow"},
        {PowerUpType::AttackPointHight, "AttackPointHight"},
        {PowerUpType::HeadShot, "HeadShot"},
        {PowerUpType::Heal, "Heal"},
    }};
    return Lookup(t, v);
}

std::string_view ToString(StateType v) {
    static constexpr std::array<std::pair<StateType, std::string_view>, 8> t{{
        {StateType::None, "None"},
        {StateType::Idle, "Idle"},
        {StateType::Move, "Move"},
        {StateType::Attack, "Attack"},
        {StateType::ResourceGether, "ResourceGether"},
        {StateType::Dead, "Dead"},
        {StateType::MoveResourceGether, "MoveResourceGether"},
        {StateType::Swim, "Swim"},
    }};
    return Lookup(t, v);
}

std::string_view ToString(OfferType v) {
    // RegisterEnums holds its own list of the same eight names, which does not follow a change
    // made here.
    static constexpr std::array<std::pair<OfferType, std::string_view>, 8> t{{
        {OfferType::Power, "Power"},
        {OfferType::Strength, "Strength"},
        {OfferType::Agility, "Agility"},
        {OfferType::Heal, "Heal"},
        {OfferType::WoodCutting, "WoodCutting"},
        {OfferType::StoneMining, "StoneMining"},
        {OfferType::WoodToGold, "WoodToGold"},
        {OfferType::StoneToGold, "StoneToGold"},
    }};
    return Lookup(t, v);
}

std::string_view ToString(ResourceType v) {
    // The text follows the enumerator, so the resource that offers call wood reads "Tree" here.
    static constexpr std::array<std::pair<ResourceType, std::string_view>, 3> t{
        {{ResourceType::Tree, "Tree"}, {ResourceType::Stone, "Stone"}, {ResourceType::Gold, "Gold"}}};
    return Lookup(t, v);
}

std::string_view ToString(CharacterType v) {
    static constexpr std::array<std::pair<CharacterType, std::string_view>, 2> t{
        {{CharacterType::Enemy, "Enemy"}, {CharacterType::Me, "Me"}}};
    return Lookup(t, v);
}

}  // namespace tavrill
