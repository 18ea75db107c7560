/*
 * Describes the economy's components to the ComponentRegistry, giving each type a string name and
 * a list of fields. RegisterEconomyComponents is the entry point and runs the gathering types
 * first, then the buildings. The render, physics and UI includes complete types that headers such
 * as Gold.h and BuildingSkill.h only forward-declare. A member missing from a list here is not
 * registered, as with the private runtime state of these classes.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/economy/BuildingConversion.h"
#include "game/economy/BuildingSkill.h"
#include "game/economy/ChestController.h"
#include "game/economy/Cost.h"
#include "game/economy/EnvironmentGetherItem.h"
#include "game/economy/Gold.h"
#include "game/economy/GoldResource.h"
#include "game/economy/ResourceGetherItem.h"
#include "game/economy/ResourceObject.h"
#include "game/economy/Stone.h"
#include "game/economy/Tree.h"
#include "game/ui/BuildingConversionUI.h"
#include "game/ui/BuildingSkillUI.h"

namespace tavrill {

namespace {

// Tree, Stone and GoldResource share one field list, so a field added here reaches all three.
// GoldResource declares none of them itself and inherits them.
template <class R>
void RegisterResource(const char* name) {
    ComponentRegistry::Register<R>(name)
        .TAVRILL_FIELD(R, MaxHitCount)
        .TAVRILL_FIELD(R, RespawnTime)
        .TAVRILL_FIELD(R, GetherWaitTime)
        .TAVRILL_FIELD(R, Collider)
        .TAVRILL_FIELD(R, ResourceObjects);
}

void RegisterGathering() {
    // Cost is a plain value, not a component, hence RegisterStruct. It is already registered when
    // BuildingSkill lists its own Cost field.
    ComponentRegistry::RegisterStruct<Cost>("Cost")
        .TAVRILL_FIELD(Cost, Gold)
        .TAVRILL_FIELD(Cost, Stone)
        .TAVRILL_FIELD(Cost, Wood)
        .TAVRILL_FIELD(Cost, Key);
    RegisterResource<Tree>("Tree");
    RegisterResource<Stone>("Stone");
    RegisterResource<GoldResource>("GoldResource");
    using G = ResourceGetherItem;
    ComponentRegistry::Register<G>("ResourceGetherItem")
        .TAVRILL_FIELD(G, ResourceGetherItemType)
        .TAVRILL_FIELD(G, TrailRenderer)
        .TAVRILL_FIELD(G, Collider);
    ComponentRegistry::Register<ResourceObject>("ResourceObject").TAVRILL_FIELD(ResourceObject, MeshRenderer);
    // This type and ChestController hold only private runtime state, so they register a name and
    // no fields.
    ComponentRegistry::Register<EnvironmentGetherItem>("EnvironmentGetherItem");
    ComponentRegistry::Register<ChestController>("ChestController");
    // The spin and flight flags are left out, because Init and GoToPlayer set them on each use.
    ComponentRegistry::Register<Gold>("Gold")
        .TAVRILL_FIELD(Gold, TrailRenderer)
        .TAVRILL_FIELD(Gold, CapsuleCollider)
        .TAVRILL_FIELD(Gold, GoldAmount)
        .TAVRILL_FIELD(Gold, Experience)
        .TAVRILL_FIELD(Gold, RotationSpeed)
        .TAVRILL_FIELD(Gold, MoveSpeed);
}

void RegisterBuildings() {
    using S = BuildingSkill;
    // Offer and ParticleSystem come from BaseBuilding. Each building lists them again, so a new
    // shared field must be added to both chains.
    ComponentRegistry::Register<S>("BuildingSkill")
        .TAVRILL_FIELD(S, Offer)
        .TAVRILL_FIELD(S, ParticleSystem)
        .TAVRILL_FIELD(S, Cost)
        .TAVRILL_FIELD(S, Canvas)
        .TAVRILL_FIELD(S, BuildingSkillUI)
        .TAVRILL_FIELD(S, CanvasContent)
        .TAVRILL_FIELD(S, CanvasGroup)
        .TAVRILL_FIELD(S, BlacksmithMesh)
        .TAVRILL_FIELD(S, WoodMesh)
        .TAVRILL_FIELD(S, StoneMesh);
    using C = BuildingConversion;
    // Offers, skill level and timers are not listed; of the conversion's progress only InputAmount
    // is, next to the BuildingId that keys its saved record.
    ComponentRegistry::Register<C>("BuildingConversion")
        .TAVRILL_FIELD(C, Offer)
        .TAVRILL_FIELD(C, ParticleSystem)
        .TAVRILL_FIELD(C, Canvas)
        .TAVRILL_FIELD(C, BuildingConversionUI)
        .TAVRILL_FIELD(C, WoodToGoldMesh)
        .TAVRILL_FIELD(C, StoneToGoldMesh)
        .TAVRILL_FIELD(C, InputAmount)
        .TAVRILL_FIELD(C, BuildingId);
}

}  // namespace

void RegisterEconomyComponents() {
    RegisterGathering();
    RegisterBuildings();
}

}  // namespace tavrill
