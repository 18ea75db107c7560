/*
 * Carries out the changes a burrowing enemy goes through when it hides and returns. The small
 * functions each handle one side of it, and Burrow, Surface and Leave combine them. No state is
 * kept here; it sits on the enemy, its body and the world canvas.
 */
#include "game/enemies/MobBurrowing.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/BaseMobController.h"
#include "game/flow/Util.h"
#include "game/ui/WorldCanvas.h"

namespace tavrill::MobBurrowing {

namespace {

constexpr int kDefaultLayer = 0;

void SetBarShown(BaseMobController& mob, bool shown) {
    WorldCanvas* canvas = WorldCanvas::Instance.Get();
    // With no canvas the bar is left alone, and the rest of the change still goes ahead.
    if (!canvas) return;
    if (shown)
        canvas->ShowHPBar(&mob);
    else
        canvas->HideHPBar(&mob);
}

}  // namespace

void HideFromHero(BaseMobController& mob) {
    SetBarShown(mob, false);
    mob.DisableTargetIndicator = true;
}

void ShowToHero(BaseMobController& mob) {
    SetBarShown(mob, true);
    mob.DisableTargetIndicator = false;
}

// Only the enemy's own object changes layer: its colliders and model keep theirs.
void SetUnderground(BaseMobController& mob, bool underground) {
    // Death can end a burrowing state whose exit calls Leave; without this test the dead enemy
    // would go back to the enemy layer.
    if (mob.IsDead) return;
    mob.GetGameObject()->SetLayer(underground ? kDefaultLayer : Layers::Enemy);
}

void SetBodyKinematic(BaseMobController& mob, bool kinematic) {
    if (Rigidbody* body = mob.Body()) body->SetKinematic(kinematic);
}

void Burrow(BaseMobController& mob) {
    SetBodyKinematic(mob, true);
    SetUnderground(mob, true);
    HideFromHero(mob);
}

void Surface(BaseMobController& mob) {
    SetUnderground(mob, false);
    ShowToHero(mob);
    SetBodyKinematic(mob, false);
}

void Leave(BaseMobController& mob) {
    SetUnderground(mob, false);
    SetBarShown(mob, true);
    SetBodyKinematic(mob, false);
}

}  // namespace tavrill::MobBurrowing
