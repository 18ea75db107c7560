#include "game/economy/Tree.h"

namespace tavrill {

int Tree::SelectResourceObject(int percentage) const {
    if (percentage >= 80) return 0;
    if (percentage >= 60) return 1;
    if (percentage >= 40) return 2;
    if (percentage >= 20) return 3;
    if (percentage == 0) return 4;
    return -1;  // the last few hits keep the thinned model until the stump
}

}  // namespace tavrill
