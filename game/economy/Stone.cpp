/*
 * Turns a percentage into a model index: 75 gives 0, 74 gives 1, 9 gives 3.
 */
#include "game/economy/Stone.h"

namespace tavrill {

int Stone::StoneModelFor(int percentage) {
    if (percentage > 74) return 0;
    if (percentage >= 40) return 1;
    if (percentage > 9) return 2;
    return 3;
}

}  // namespace tavrill
