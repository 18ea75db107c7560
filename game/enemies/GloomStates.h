/*
 * Names the four states of the Gloom enemy and leaves their behaviour to shared templates: idle,
 * chase, volley attack and dead. A change made in one of those templates reaches the other kinds
 * built on it too, not just this one.
 */
#pragma once
#include "game/enemies/AiGloomPlayerController.h"
#include "game/enemies/MobStates.h"
#include "game/enemies/MobVolleyAttackState.h"

namespace tavrill {

class GloomIdleState final : public MobIdleState<AiGloomPlayerController> {
public:
    const char* Name() const override { return "GloomIdleState"; }
};

class GloomMoveState final : public MobChaseState<AiGloomPlayerController> {
public:
    const char* Name() const override { return "GloomMoveState"; }
};

class GloomAttackState final : public MobVolleyAttackState<AiGloomPlayerController> {
public:
    const char* Name() const override { return "GloomAttackState"; }
};

class GloomDeadState final : public MobDeadState<AiGloomPlayerController> {
public:
    const char* Name() const override { return "GloomDeadState"; }
};

}  // namespace tavrill
