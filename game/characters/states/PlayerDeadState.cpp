/*
 * Starts the dead animation 0.1 seconds after entry, through a reference that reads as none if the
 * hero is destroyed meanwhile.
 */
#include "game/characters/states/PlayerDeadState.h"

#include "engine/core/ObjectRef.h"
#include "game/characters/PlayerController.h"

namespace tavrill {

void PlayerDeadState::Enter() {
    ObjectRef<PlayerController> hero(_playerController);
    _playerController->RunAfter(0.1f, [hero] {
        if (PlayerController* h = hero.Get()) h->PlayDeadAnimation();
    });
}

void PlayerDeadState::Tick() {}

void PlayerDeadState::Exit() {}

}  // namespace tavrill
