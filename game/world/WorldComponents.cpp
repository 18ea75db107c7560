#include "game/world/WorldComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/economy/BuildingConversion.h"
#include "game/economy/BuildingSkill.h"
#include "game/economy/EnvironmentGetherItem.h"
#include "game/economy/GoldResource.h"
#include "game/economy/ResourceGetherItem.h"
#include "game/economy/ResourceObject.h"
#include "game/economy/Stone.h"
#include "game/economy/Tree.h"
#include "game/ui/BuildingConversionUI.h"
#include "game/ui/BuildingSkillUI.h"
#include "game/ui/CostUI.h"
#include "game/world/Episode.h"
#include "game/world/GravityAttractor.h"
#include "game/world/Land.h"
#include "game/world/LandSurface.h"
#include "game/world/PlanetPath.h"
#include "game/world/PropModel.h"
#include "game/world/SeaSurface.h"
#include "game/world/SpawnPosition.h"
#include "game/world/UnlockEvent.h"

namespace tavrill {

namespace {

void RegisterEnums() {
    ComponentRegistry::RegisterEnum<OfferType>({{"Power", OfferType::Power},
                                                {"Strength", OfferType::Strength},
                                                {"Agility", OfferType::Agility},
                                                {"Heal", OfferType::Heal},
                                                {"WoodCutting", OfferType::WoodCutting},
                                                {"StoneMining", OfferType::StoneMining},
                                                {"WoodToGold", OfferType::WoodToGold},
                                                {"StoneToGold", OfferType::StoneToGold}});
    ComponentRegistry::RegisterEnum<ResourceGetherItemType>(
        {{"Axe", ResourceGetherItemType::Axe}, {"Pickaxe", ResourceGetherItemType::Pickaxe}});
    ComponentRegistry::RegisterStruct<Cost>("Cost")
        .Field("Gold", &Cost::Gold)
        .Field("Stone", &Cost::Stone)
        .Field("Wood", &Cost::Wood)
        .Field("Key", &Cost::Key);
}

void RegisterPlanet() {
    ComponentRegistry::Register<Episode>("Episode")
        .Field("EpisodeNo", static_cast<int Episode::*>(&Episode::EpisodeNo))
        .Field("DungeonEpisodeNo", static_cast<int Episode::*>(&Episode::DungeonEpisodeNo))
        .Field("WorldSize", static_cast<float Episode::*>(&Episode::WorldSize))
        .Field("EpisodeCollider", static_cast<SphereCollider * Episode::*>(&Episode::EpisodeCollider))
        .Field("SeaCollider", static_cast<SphereCollider * Episode::*>(&Episode::SeaCollider))
        .Field("Lands", &Episode::Lands)
        .Field("Buildings", &Episode::Buildings)
        .Field("UnlockEvents", &Episode::UnlockEvents)
        .Field("TeleportGates", &Episode::TeleportGates)
        .Field("GoldTeleportGates", &Episode::GoldTeleportGates)
        .Field("Sea", &Episode::Sea)
        .Field("SeaMaterialDefaultColor", &Episode::SeaMaterialDefaultColor);
    ComponentRegistry::Register<GravityAttractor>("GravityAttractor")
        .Field("World", &GravityAttractor::World)
        .Field("Gravity", &GravityAttractor::Gravity)
        .Field("MobGravity", &GravityAttractor::MobGravity)
        .Field("ProjectileGravity", &GravityAttractor::ProjectileGravity)
        .Field("DirectGravity", &GravityAttractor::DirectGravity);
    ComponentRegistry::Register<Land>("Land")
        .Field("SpawnPoint", &Land::SpawnPoint)
        .Field("TeleportGateGold", &Land::TeleportGateGold)
        .Field("LandNo", &Land::LandNo)
        .Field("UnlockEvent", &Land::UnlockEvent);
    ComponentRegistry::Register<SpawnPosition>("SpawnPosition").Field("Renderer", &SpawnPosition::Renderer);
    ComponentRegistry::Register<UnlockEvent>("UnlockEvent")
        .Field("Id", &UnlockEvent::Id)
        .Field("ForceShowUnlockEvent", &UnlockEvent::ForceShowUnlockEvent)
        .Field("NextUnlockEvents", &UnlockEvent::NextUnlockEvents)
        .Field("UnlockCost", &UnlockEvent::UnlockCost)
        .Field("ResourceTargetTransform", &UnlockEvent::ResourceTargetTransform)
        .Field("Canvas", &UnlockEvent::Canvas)
        .Field("CanvasGroup", &UnlockEvent::CanvasGroup)
        .Field("CostUI", &UnlockEvent::CostUI)
        .Field("RendererObject", &UnlockEvent::RendererObject);
}

void RegisterScenery() {
    ComponentRegistry::Register<LandSurface>("LandSurface")
        .Field("Latitude", &LandSurface::Latitude)
        .Field("Longitude", &LandSurface::Longitude)
        .Field("AngularSize", &LandSurface::AngularSize)
        .Field("SphereRadius", &LandSurface::SphereRadius)
        .Field("Height", &LandSurface::Height)
        .Field("SkirtDepth", &LandSurface::SkirtDepth)
        .Field("Color", &LandSurface::Color)
        .Field("ColorNoise", &LandSurface::ColorNoise)
        .Field("Seed", &LandSurface::Seed)
        .Field("Walkable", &LandSurface::Walkable);
    ComponentRegistry::Register<PlanetPath>("PlanetPath")
        .Field("FromLatitude", &PlanetPath::FromLatitude)
        .Field("FromLongitude", &PlanetPath::FromLongitude)
        .Field("ToLatitude", &PlanetPath::ToLatitude)
        .Field("ToLongitude", &PlanetPath::ToLongitude)
        .Field("Width", &PlanetPath::Width)
        .Field("SphereRadius", &PlanetPath::SphereRadius)
        .Field("Height", &PlanetPath::Height)
        .Field("Color", &PlanetPath::Color);
    ComponentRegistry::Register<SeaSurface>("SeaSurface")
        .Field("Radius", &SeaSurface::Radius)
        .Field("Subdivisions", &SeaSurface::Subdivisions)
        .Field("Color", &SeaSurface::Color);
    ComponentRegistry::Register<PropModel>("PropModel")
        .Field("Kind", &PropModel::Kind)
        .Field("Stage", &PropModel::Stage)
        .Field("Seed", &PropModel::Seed)
        .Field("Size", &PropModel::Size)
        .Field("Offset", &PropModel::Offset)
        .Field("Color", &PropModel::Color);
}

template <class R>
void RegisterResource(const char* name) {
    ComponentRegistry::Register<R>(name)
        .Field("MaxHitCount", static_cast<int R::*>(&R::MaxHitCount))
        .Field("RespawnTime", static_cast<float R::*>(&R::RespawnTime))
        .Field("GetherWaitTime", static_cast<float R::*>(&R::GetherWaitTime))
        .Field("Collider", static_cast<Collider * R::*>(&R::Collider))
        .Field("ResourceObjects", static_cast<std::vector<GameObject*> R::*>(&R::ResourceObjects));
}

void RegisterGathering() {
    RegisterResource<Tree>("Tree");
    RegisterResource<Stone>("Stone");
    RegisterResource<GoldResource>("GoldResource");
    ComponentRegistry::Register<ResourceGetherItem>("ResourceGetherItem")
        .Field("ResourceGetherItemType", &ResourceGetherItem::ResourceGetherItemType)
        .Field("TrailRenderer", &ResourceGetherItem::TrailRenderer)
        .Field("Collider", &ResourceGetherItem::Collider);
    ComponentRegistry::Register<ResourceObject>("ResourceObject").Field("MeshRenderer", &ResourceObject::MeshRenderer);
    ComponentRegistry::Register<EnvironmentGetherItem>("EnvironmentGetherItem");
}

void RegisterBuildings() {
    ComponentRegistry::Register<BuildingSkill>("BuildingSkill")
        .Field("Offer", static_cast<OfferType BuildingSkill::*>(&BuildingSkill::Offer))
        .Field("ParticleSystem", static_cast<GameObject * BuildingSkill::*>(&BuildingSkill::ParticleSystem))
        .Field("Cost", &BuildingSkill::Cost)
        .Field("Canvas", &BuildingSkill::Canvas)
        .Field("BuildingSkillUI", &BuildingSkill::BuildingSkillUI)
        .Field("CanvasContent", &BuildingSkill::CanvasContent)
        .Field("CanvasGroup", &BuildingSkill::CanvasGroup)
        .Field("BlacksmithMesh", &BuildingSkill::BlacksmithMesh)
        .Field("WoodMesh", &BuildingSkill::WoodMesh)
        .Field("StoneMesh", &BuildingSkill::StoneMesh);
    ComponentRegistry::Register<BuildingConversion>("BuildingConversion")
        .Field("Offer", static_cast<OfferType BuildingConversion::*>(&BuildingConversion::Offer))
        .Field("ParticleSystem", static_cast<GameObject * BuildingConversion::*>(&BuildingConversion::ParticleSystem))
        .Field("Canvas", &BuildingConversion::Canvas)
        .Field("BuildingConversionUI", &BuildingConversion::BuildingConversionUI)
        .Field("WoodToGoldMesh", &BuildingConversion::WoodToGoldMesh)
        .Field("StoneToGoldMesh", &BuildingConversion::StoneToGoldMesh)
        .Field("InputAmount", &BuildingConversion::InputAmount)
        .Field("BuildingId", &BuildingConversion::BuildingId);
}

}  // namespace

void RegisterWorldComponents() {
    RegisterEnums();
    RegisterPlanet();
    RegisterScenery();
    RegisterGathering();
    RegisterBuildings();
}

}  // namespace tavrill
